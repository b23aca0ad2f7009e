/*
 * Connector service for calendars and their sync sources, backed by the calendar and sync-source
 * DAOs from the store context. Loading, saving and marking run on the caller's thread; deleting
 * and duplicate clean-up mark or read state there and hand the rest to a Runner on its own
 * low-priority thread. Each Runner posts a STARTED and a FINISHED notification with itself as the
 * source, so listeners can pair the two. Creating the instance also installs hooks in
 * BConfiguration and DuskaneProviderService that call back into whichever instance exists at the
 * time.
 */
#include "core/business/BCalendar.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/Message.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/SyncSourceDAO.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/exception/AuthenticationException.h"
#include "core/exception/GoogleServiceException.h"
#include "core/exception/HttpException.h"
#include "core/service/DuskaneProviderService.h"
#include "core/synchronize/DuplicateResolver.h"
#include "core/util/Clock.h"
#include "core/util/Endpoints.h"
#include "core/util/FolderType.h"
#include "core/util/GoogleAccess.h"
#include "core/util/ICalUrlValidator.h"
#include "core/util/OutlookAccess.h"

#include <QMetaType>
#include <QRegularExpression>
#include <QThread>
#include <QTimeZone>
#include <log4cxx/logger.h>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BCalendar");
// The address check speaks for the Google connector, so its failures go to that log.
log4cxx::LoggerPtr googleLogger = log4cxx::Logger::getLogger("GoogleTransformation");

// A local sync source with this name keeps it when its connector is saved; every other local
// source is renamed after the connector.
const QString LOCAL_DUSKANE_SOURCE = QStringLiteral("duskane_calendar");

std::unique_ptr<BCalendar>& instance() {
    static std::unique_ptr<BCalendar> single;
    return single;
}

// The pass, the background services and the deletion threads may ask for the instance
// before the user interface did.
std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// The deletion and clean-up threads. Nothing waits for them in a real run, so the list
// is never destroyed at exit (a running thread must not lose its object); finished
// threads are dropped whenever a new one starts.
struct RunnerThreads {
    std::mutex mutex;
    std::vector<std::unique_ptr<QThread>> threads;
};

RunnerThreads& runnerThreads() {
    static auto* threads = new RunnerThreads();
    return *threads;
}

QDateTime epoch() { return QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()); }

std::string text(const QString& value) { return value.toStdString(); }

// A login of lower-case letters, digits, ".", "_" and "-", an "@", and a domain of
// lower-case letters, digits and dots with at least one dot.
const QRegularExpression& googleLoginPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("\\A(?:[a-z._\\-0-9]*@[a-z.0-9]*\\.[a-z.]*)\\z"));
    return pattern;
}

// A missing key, or a value that is not a real bool such as the string "true", throws
// invalid_argument; in CleanupRunner that ends the clean-up before anything is removed.
bool booleanOption(const QVariantMap& options, const char* key) {
    const auto it = options.constFind(QString::fromLatin1(key));
    if (it == options.constEnd()) {
        throw std::invalid_argument(std::string("No clean-up option \"") + key + "\"");
    }
    if (it->typeId() != QMetaType::Bool) {
        throw std::invalid_argument(std::string("Clean-up option \"") + key + "\" is not a boolean");
    }
    return it->toBool();
}

} // namespace

// ---------------------------------------------------------------------------------
// Runners

class BCalendar::DeletionRunner : public BCalendar::Runner {
public:
    // The runner keeps a reference to the service, which lives on until resetForTesting, and that
    // waits for all runners first.
    DeletionRunner(BCalendar& service, CalendarList calendars)
        : service_(service), calendars_(std::move(calendars)) {}

    void run() override {
        auto& bus = BrelvoEventHandler::getInstance();
        // The pointer is passed as const Runner*, so a listener pairs STARTED and FINISHED of one
        // run with isSource<Runner>.
        const Runner* self = this;
        bus.fireEvent(self, UIEventType::DELETE_STARTED);
        try {
            // Per connector its events go first, then its row; the first failure leaves the
            // remaining connectors untouched.
            for (const CalendarPtr& calendar : calendars_) {
                service_.deleteEventsOnCalendar(*calendar);
                service_.calendarDAO_->remove(calendar);
            }
        } catch (const std::exception& e) {
            // The connectors not reached stay marked; the purge at the next start ends them.
            LOG4CXX_DEBUG(logger, e.what());
        } catch (...) {
            LOG4CXX_DEBUG(logger, "Connector deletion failed");
        }
        // Posted after success and after a caught failure alike, so a listener waiting for it is
        // always released, except when a failure comes from the bus itself.
        bus.fireEvent(self, UIEventType::DELETE_FINISHED);
    }

private:
    BCalendar& service_;
    const CalendarList calendars_;
};

class BCalendar::CleanupRunner : public BCalendar::Runner {
public:
    CleanupRunner(BCalendar& service, CalendarPtr calendar, std::optional<QVariantMap> options)
        : service_(service), calendar_(std::move(calendar)), options_(std::move(options)) {}

    void run() override {
        auto& bus = BrelvoEventHandler::getInstance();
        const Runner* self = this;
        // Options come only from the overload of removeDuplicates that takes a map; the plain
        // overload runs silently.
        if (options_) {
            LOG4CXX_DEBUG(logger, "Cleaning up calendar: " << text(calendar_->getName()));
        }
        bus.fireEvent(self, UIEventType::CLEANUP_STARTED);
        try {
            const auto events = service_.loadEventsOnCalendar(*calendar_);
            if (options_) {
                // All three options are read before any removal, so a bad map removes nothing.
                const bool original = booleanOption(*options_, OPTION_ORIGINAL);
                const bool location = booleanOption(*options_, OPTION_LOCATION);
                const bool attendees = booleanOption(*options_, OPTION_ATTENDEES);
                const int removed =
                    service_.removeDuplicateEvents(events, std::make_tuple(original, location, attendees));
                // Only the run with options reports a count, e.g. "3 duplicates found and
                // removed.", posted for every product variant.
                bus.fireEvent(Message(QString::number(removed) + QStringLiteral(" duplicates found and removed."),
                                      Message::ProductTarget::ALL),
                              UIEventType::DISPLAY_MESSAGE_LOG);
            } else {
                service_.removeDuplicateEvents(events, std::nullopt);
            }
            // The connector is saved only after a clean-up that did not throw.
            service_.calendarDAO_->save(calendar_);
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, e.what());
        } catch (...) {
            LOG4CXX_DEBUG(logger, "Calendar clean-up failed");
        }
        bus.fireEvent(self, UIEventType::CLEANUP_FINISHED);
    }

private:
    BCalendar& service_;
    const CalendarPtr calendar_;
    const std::optional<QVariantMap> options_;
};

// ---------------------------------------------------------------------------------
// Instance

BCalendar::BCalendar() {
    // As for the account service, a context set on the object comes first; without any,
    // construction throws and the instance stays empty.
    ApplicationContext* context = appContext ? appContext : AppContextManager::getContext();
    if (!context) throw std::logic_error("BCalendar needs the store context");
    calendarDAO_ = context->getBean<CalendarDAO>("calendarDAOTarget");
    syncSourceDAO_ = context->getBean<SyncSourceDAO>("syncSourceDAOTarget");
    // Made here, on the caller's thread, before any deletion or clean-up thread asks for it.
    BEvent::getInstance();
}

BCalendar& BCalendar::getInstance() {
    // The flag is set only by the call that built the instance, so hooks are registered once per
    // instance, after the lock is released.
    bool created = false;
    BCalendar* service = nullptr;
    {
        std::lock_guard lock(instanceMutex());
        auto& single = instance();
        if (!single) {
            single.reset(new BCalendar());
            created = true;
        }
        service = single.get();
    }
    if (created) registerHooks();
    return *service;
}

// Both hooks look up the instance on every call instead of capturing one, so after resetForTesting
// they reach the new instance.
void BCalendar::registerHooks() {
    class Resetter : public BConfiguration::SourceResetter {
    public:
        void resetLastSynchronized() override { BCalendar::getInstance().resetLastSynchronized(); }
    };
    BConfiguration::setSourceResetter(std::make_shared<Resetter>());
    DuskaneProviderService::setSourceSummary([] { return BCalendar::getInstance().countSourcesByKind(); });
}

void BCalendar::waitForRunners() {
    auto& registry = runnerThreads();
    // Threads are swapped out under the lock and waited on outside it, so a runner that starts
    // another thread does not block; that thread is caught on the next round, and the loop ends
    // only when a round finds none.
    for (;;) {
        std::vector<std::unique_ptr<QThread>> threads;
        {
            std::lock_guard lock(registry.mutex);
            threads.swap(registry.threads);
        }
        if (threads.empty()) return;
        // The wait ends before the unique pointers are destroyed at the end of the round, since a
        // running QThread must not be destroyed.
        for (auto& thread : threads) thread->wait();
    }
}

void BCalendar::resetForTesting() {
    waitForRunners();
    std::lock_guard lock(instanceMutex());
    instance().reset();
}

void BCalendar::startRunner(std::shared_ptr<Runner> runner) {
    // The lambda holds a copy of the shared runner, keeping the runner alive for as long as the
    // thread runs.
    std::unique_ptr<QThread> thread(QThread::create([runner] { runner->run(); }));
    auto& registry = runnerThreads();
    std::lock_guard lock(registry.mutex);
    // Finished threads are joined and dropped here, so the list grows only by threads still
    // running.
    std::erase_if(registry.threads, [](const std::unique_ptr<QThread>& t) {
        if (!t->isFinished()) return false;
        t->wait();
        return true;
    });
    // Started while the registry lock is held, so waitForRunners cannot swap the list between
    // start and registration.
    thread->start(QThread::LowestPriority);
    registry.threads.push_back(std::move(thread));
}

// ---------------------------------------------------------------------------------
// Event work

void BCalendar::deleteEventsOnCalendar(const BrCalendar& calendar) { BEvent::getInstance().deleteEventsOnCalendar(calendar); }

QList<std::shared_ptr<Event>> BCalendar::loadEventsOnCalendar(const BrCalendar& calendar) {
    return BEvent::getInstance().loadEventsOnCalendar(calendar);
}

// The count covers only events not deleted before the call: with 10 events, 2 already deleted and
// 5 kept, 8 − 5 = 3 are reported.
int BCalendar::removeDuplicateEvents(const QList<std::shared_ptr<Event>>& events,
                                     std::optional<std::tuple<bool, bool, bool>> options) {
    // Events deleted earlier take no part, so they are no duplicates found now.
    const auto candidates = std::count_if(events.cbegin(), events.cend(), [](const auto& e) { return !e->isDeleted(); });
    // The tuple order is original, location, attendees, as CleanupRunner builds it.
    const auto kept = options ? DuplicateResolver::removeDuplicates(events, std::get<0>(*options), std::get<1>(*options),
                                                                    std::get<2>(*options))
                              : DuplicateResolver::removeDuplicates(events);
    return static_cast<int>(candidates - kept.size());
}

// ---------------------------------------------------------------------------------
// Deleting

void BCalendar::remove(const CalendarPtr& calendar) {
    // The notification follows the start of the deletion thread, not its end, so listeners hear it
    // while deletion may still run.
    remove(CalendarList{calendar});
    const BCalendar* self = this;
    BrelvoEventHandler::getInstance().fireEvent(self, UIEventType::DISABLE_CALENDAR_DELETE);
}

void BCalendar::remove(const CalendarList& calendars) {
    // The runner gets this copy, so later changes to the caller's list do not reach the thread.
    const CalendarList copy = calendars;
    for (const CalendarPtr& calendar : copy) {
        // The deleted mark is saved on the caller's thread before the thread starts, so any load
        // after this call already sees it.
        calendar->setDeleted(true);
        calendarDAO_->save(calendar);
    }
    startRunner(std::make_shared<DeletionRunner>(*this, copy));
}

// ---------------------------------------------------------------------------------
// Google, iCalendar and Outlook questions

bool BCalendar::isValidGoogleCredentials(const QString& login, const QString& password) {
    if (!googleLoginPattern().match(login).hasMatch()) return false;
    // Without a password there is nothing Google could accept.
    if (password.isEmpty()) return false;
    const auto google = GoogleAccess::installed();
    if (!google) {
        LOG4CXX_DEBUG(logger, "Google service not available");
        return false;
    }
    // Only a refused sign-in becomes false; any other exception from the Google access reaches the
    // caller.
    try {
        google->signIn(login, password);
    } catch (const AuthenticationException&) {
        return false;
    }
    return true;
}

std::optional<BCalendar::CalendarList> BCalendar::loadGoogleCalendars(const Account& account) {
    return loadGoogleCalendars(account, false);
}

// Nullopt means the service was missing or failed; an empty list means the account has no
// calendars.
std::optional<BCalendar::CalendarList> BCalendar::loadGoogleCalendars(const Account& account, bool onlyNew) {
    const auto google = GoogleAccess::installed();
    if (!google) {
        LOG4CXX_DEBUG(logger, "Google service not available");
        return std::nullopt;
    }
    CalendarList calendars;
    try {
        calendars = google->listCalendars(account);
    } catch (const HttpException& e) {
        LOG4CXX_DEBUG(logger, "Google service not available " << e.what());
        return std::nullopt;
    } catch (const GoogleServiceException& e) {
        LOG4CXX_DEBUG(logger, "Google service error " << e.what());
        return std::nullopt;
    }
    // A calendar is dropped when its first sync source equals a stored Google source; one without
    // sources is always kept.
    if (onlyNew) {
        const SourceList stored = syncSourceDAO_->load(CalendarType::GOOGLE);
        calendars.removeIf([&stored](const CalendarPtr& calendar) {
            if (calendar->getSyncSources().isEmpty()) return false;
            const SourcePtr& first = calendar->getSyncSources().first();
            for (const SourcePtr& source : stored) {
                if (first->equals(*source)) return true;
            }
            return false;
        });
    }
    return calendars;
}

std::optional<AccessLevel> BCalendar::validateGoogleUrl(const QString& address, const QString& login,
                                                        const QString& password) {
    try {
        // Every failure in this block, including an unparsable address, is logged to the Google
        // log and ends as nullopt.
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty()) {
            throw std::invalid_argument("Not an address: " + text(address));
        }
        const QString prefix = Endpoints::get(QStringLiteral("google.calendar.host")) + QStringLiteral("/calendar/feeds/");
        // indexOf gives -1 when the feeds prefix is absent and 0 when the address begins with it;
        // both return nullopt without contacting Google.
        if (url.toString().indexOf(prefix) <= 0) return std::nullopt;
        const auto google = GoogleAccess::installed();
        if (!google) throw std::runtime_error("Google service not available");
        return google->validateURL(url, login, password);
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(googleLogger, "Invalid Google URL " << e.what());
        return std::nullopt;
    }
}

// Without an installed check the answer is nullopt; otherwise the check's own result is passed on
// unchanged.
std::optional<QString> BCalendar::validateICalUrl(const QString& address) {
    const auto validator = ICalUrlValidator::installed();
    if (!validator) {
        LOG4CXX_DEBUG(logger, "No iCalendar address check installed");
        return std::nullopt;
    }
    return validator->validateURL(address);
}

// A missing Outlook access, a failed test or any standard exception all give nullopt, so callers
// cannot tell them apart.
std::optional<QList<RvOutlookDataFile>> BCalendar::loadOutlookDataFiles() {
    try {
        const auto outlook = OutlookAccess::installed();
        if (!outlook || !outlook->testZovadivion()) {
            LOG4CXX_DEBUG(logger, "OutlookServicePool returned no Current Profile");
            return std::nullopt;
        }
        return outlook->loadOutlookDataFiles(FolderType::CALENDAR);
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "CalendarMgr: OutlookServicePool Failed:  " << e.what());
        return std::nullopt;
    }
}

// Same rules as loadOutlookDataFiles, for folders instead of data files.
std::optional<QList<RvOutlookFolder>> BCalendar::loadOutlookFolders() {
    try {
        const auto outlook = OutlookAccess::installed();
        if (!outlook || !outlook->testZovadivion()) {
            LOG4CXX_DEBUG(logger, "OutlookServicePool returned no Current Profile");
            return std::nullopt;
        }
        return outlook->loadOutlookFolders(FolderType::CALENDAR);
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "CalendarMgr: OutlookServicePool Failed:  " << e.what());
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------
// Loading

BCalendar::CalendarMap BCalendar::loadCalendarMap() {
    // Featured connectors are left out; the nullopt key lists every other connector and each tag
    // key its tagged ones, so a connector with two tags appears under three keys.
    CalendarMap map;
    for (const CalendarPtr& calendar : loadCalendars()) {
        if (calendar->isFeatured()) continue;
        map[std::nullopt].append(calendar);
        for (const Tag& tag : calendar->getTags()) map[tag].append(calendar);
    }
    return map;
}

BCalendar::CalendarList BCalendar::loadCalendars() { return calendarDAO_->load(); }

BCalendar::CalendarList BCalendar::loadEditableCalendars() { return loadEditableCalendars(std::nullopt); }

// A connector with several editable sources would appear once per source, so duplicates are
// dropped by primary key, keeping first-seen order; read-only ones and sources whose calendar is
// not a BrCalendar are skipped.
BCalendar::CalendarList BCalendar::loadEditableCalendars(std::optional<CalendarType> kind) {
    const SourceList sources = kind ? loadEditableSources(*kind) : syncSourceDAO_->load(true);
    CalendarList result;
    for (const SourcePtr& source : sources) {
        const auto calendar = std::dynamic_pointer_cast<BrCalendar>(source->getCalendar());
        if (!calendar || calendar->isReadOnly()) continue;
        const bool known = std::any_of(result.cbegin(), result.cend(), [&calendar](const CalendarPtr& c) {
            return c->getPrimaryKey() == calendar->getPrimaryKey();
        });
        if (!known) result.append(calendar);
    }
    return result;
}

BCalendar::SourceList BCalendar::loadEditableSources(CalendarType kind) { return syncSourceDAO_->load(kind, true); }

BCalendar::SourceList BCalendar::loadOnAccount(const Account& account) { return syncSourceDAO_->loadOnAccount(account); }

BCalendar::SourceList BCalendar::loadOnCredentials(const QString& login, const QString& password) {
    return syncSourceDAO_->loadOnCredentials(login, password);
}

BCalendar::SourcePtr BCalendar::loadOnSourceString(const QString& address) { return syncSourceDAO_->loadOnSource(address); }

// The 32-bit key is widened to the 64-bit key the DAO takes.
BCalendar::SourcePtr BCalendar::loadSourceOnId(qint32 key) { return syncSourceDAO_->loadOnId(static_cast<qint64>(key)); }

BCalendar::SourceList BCalendar::loadSyncSources() { return syncSourceDAO_->load(); }

// Kinds mapped to false are skipped, and results are appended in the QMap's key order.
BCalendar::SourceList BCalendar::loadSyncSources(const QMap<CalendarType, bool>& kinds) {
    SourceList result;
    for (auto it = kinds.constBegin(); it != kinds.constEnd(); ++it) {
        if (it.value()) result.append(syncSourceDAO_->load(it.key()));
    }
    return result;
}

// ---------------------------------------------------------------------------------
// Marking

void BCalendar::markAsModified(const CalendarList& calendars) {
    // Each connector is saved on its own, so a failure part way leaves the earlier ones saved.
    for (const CalendarPtr& calendar : calendars) {
        calendar->setModifiedSinceLastSync(true);
        calendarDAO_->save(calendar);
    }
}

// Only the last synchronization date, taken from BEvent for the given source, and the sync state
// reach the stored row; other changes in the given source are not saved, and an unknown key does
// nothing.
void BCalendar::markAsSynchronized(const SourcePtr& source) {
    const SourcePtr stored = syncSourceDAO_->loadOnId(source->getPrimaryKey());
    if (!stored) return;
    stored->setLastSynchronizedDate(BEvent::getInstance().loadLastSynchronizationTime(*source));
    stored->setCalSyncState(source->getCalSyncState());
    syncSourceDAO_->save(stored);
}

void BCalendar::markCalendarAsModified(const CalendarPtr& calendar, bool flag) {
    calendar->setModifiedSinceLastSync(flag);
    // Only setting the flag stamps the event-modified time with the clock's current UTC time;
    // clearing it leaves the time as it was.
    if (flag) calendar->setEventLastModified(QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), QTimeZone::utc()));
    calendarDAO_->save(calendar);
}

// ---------------------------------------------------------------------------------
// Clean-up

void BCalendar::removeDuplicates(const CalendarPtr& calendar) {
    // Without options the clean-up removes duplicates silently and posts no message-log line.
    startRunner(std::make_shared<CleanupRunner>(*this, calendar, std::nullopt));
}

// The map needs the keys OPTION_ORIGINAL, OPTION_LOCATION and OPTION_ATTENDEES with bool values,
// or the clean-up stops unchanged.
void BCalendar::removeDuplicates(const CalendarPtr& calendar, const QVariantMap& options) {
    startRunner(std::make_shared<CleanupRunner>(*this, calendar, options));
}

// ---------------------------------------------------------------------------------
// Saving

void BCalendar::saveCalendar(const CalendarPtr& calendar) {
    SourcePtr local;
    for (const SourcePtr& source : calendar->getSyncSources()) {
        // Only the first local source is considered if there are several.
        if (source->getCalendarType() == CalendarType::LOCAL) {
            local = source;
            break;
        }
    }
    if (local) {
        if (local->getName() != LOCAL_DUSKANE_SOURCE) local->setName(calendar->getName());
    } else {
        // A connector without a local source gets one, named after it, with owner access.
        auto source = std::make_shared<SyncSource>(calendar->getName(), QString(QLatin1String("")));
        source->setCalendarType(CalendarType::LOCAL);
        source->setAccessLevel(AccessLevel::OWNER);
        calendar->getSyncSources().append(source);
    }
    // A tagged connector loses its featured mark, so loadCalendarMap lists it again.
    if (!calendar->getTags().isEmpty()) calendar->setIsFeatured(false);
    calendarDAO_->save(calendar);
}

// Unlike saveCalendar, no local source is added and no flags change.
void BCalendar::saveServerCalendar(const CalendarPtr& calendar) { calendarDAO_->save(calendar); }

void BCalendar::saveSource(const SourcePtr& source) { syncSourceDAO_->save(source); }

// ---------------------------------------------------------------------------------
// Hooks

void BCalendar::resetLastSynchronized() {
    // Every source gets the 1970 UTC date and is saved on its own.
    for (const SourcePtr& source : syncSourceDAO_->load()) {
        source->setLastSynchronizedDate(epoch());
        saveSource(source);
    }
}

QMap<QString, int> BCalendar::countSourcesByKind() {
    QMap<QString, int> counts;
    for (const SourcePtr& source : loadSyncSources()) {
        // Sources without a kind are not counted; two sources of one kind give that kind's name a
        // count of 2.
        if (const auto kind = source->getCalendarType()) ++counts[getName(*kind)];
    }
    return counts;
}

// ---------------------------------------------------------------------------------

size_t BCalendar::TagKeyHash::operator()(const std::optional<Tag>& tag) const {
    // A null tag gets a fixed hash; names are case-folded, so names differing only in case fall in
    // the same bucket and equals decides.
    if (!tag) return 0x9e3779b9u;
    return qHash(tag->getName().toCaseFolded());
}

bool BCalendar::TagKeyEqual::operator()(const std::optional<Tag>& a, const std::optional<Tag>& b) const {
    // Two null keys are equal; a null key never equals a tag.
    if (!a || !b) return !a && !b;
    return a->equals(*b);
}

} // namespace brelvo
