/*
 * Keeps the social network status in step with the user's calendars. A singleton created on first
 * use holds one FacebookRestClient behind clientMutex_; initializeClient builds it from a one-time
 * token or from the stored session key. A worker thread started by synchronizeStatus runs
 * runStatusRound every ROUND_MS. Each round sets the status from upcoming, just finished or
 * ongoing events, and publishes the day's agenda at most once a day. Settings hold the enciphered
 * key, the last publish date and the tag-only flag; an invalid-session error clears them through
 * forgetSession. The instance also listens on the event bus for statuses typed by the user.
 */
#include "core/service/FacebookService.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/UIEventType.h"
#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/event/Location.h"
#include "core/model/event/TimeSpace.h"
#include "core/service/FacebookRestClient.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "core/util/EncryptionUtils.h"
#include "core/util/Endpoints.h"
#include "core/util/InstallationProperties.h"

#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("FacebookService");

// Settings keys for the enciphered session key, the last publish date and the tag-only flag.
const QString kInfKey = QStringLiteral("fb.infkey");
const QString kPublishDate = QStringLiteral("fb.publish_date");
const QString kTagOnly = QStringLiteral("fb.tag_only");

// getInstance fills this slot on first use, and resetForTesting empties it.
std::unique_ptr<FacebookService>& instance() {
    static std::unique_ptr<FacebookService> single;
    return single;
}

// An event without a time span gives a null QDateTime.
QDateTime startOf(const Event& event) {
    const auto span = event.getTimeSpace();
    return span ? span->getStartDate() : QDateTime();
}

QDateTime endOf(const Event& event) {
    const auto span = event.getTimeSpace();
    return span ? span->getEndDate() : QDateTime();
}

// Only the address is escaped. The link text is inserted as markup, so callers pass fixed text
// that may contain the {actor} placeholder.
QString link(const QString& href, const QString& text) {
    return QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

QDateTime nowInDefaultZone() { return QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), DateUtils::defaultZone()); }

} // namespace

// The API key and secret come from installation properties. A stored key that cannot be deciphered
// leaves infiniteKey_ empty, so only a new token can open a session.
FacebookService::FacebookService()
    : apiKey_(InstallationProperties::get(QStringLiteral("facebook.api_key"))),
      apiSecret_(InstallationProperties::get(QStringLiteral("facebook.secret"))) {
    const std::optional<QString> stored = BConfiguration::getInstance().get(kInfKey);
    if (stored && !stored->isEmpty()) {
        try {
            infiniteKey_ = EncryptionUtils::decrypt(*stored);
        } catch (const std::exception& e) {
            LOG4CXX_WARN(logger, "Facebook Service: the stored session key cannot be read; run the Facebook wizard again.");
        }
    }
    BrelvoEventHandler::getInstance().addBrelvoEventListener(this);
}

// The bus may be gone at process exit, so only a reset leaves it.
FacebookService::~FacebookService() { stopStatusThread(); }

// Created on the first call and kept until resetForTesting.
FacebookService& FacebookService::getInstance() {
    auto& single = instance();
    if (!single) single.reset(new FacebookService());
    return *single;
}

// The worker is stopped before the instance is unregistered and destroyed, so no round runs on a
// freed object.
void FacebookService::resetForTesting() {
    if (auto& single = instance()) {
        single->stopStatusThread();
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(single.get());
        single.reset();
    }
}

// Throws std::logic_error when no session exists. Every caller catches std::exception, so this
// ends up logged, false or empty.
FacebookRestClient& FacebookService::client() {
    if (!client_) throw std::logic_error("No Facebook session");
    return *client_;
}

// The old client is dropped first, so a failure leaves no client at all. With a token, the key
// received is kept in infiniteKey_ but is only written to settings by saveInfiniteKey. Without a
// token, the held key is reused. isFirstSyncRun_ is set so the next round also announces events
// already under way. The app check runs after the lock is released.
bool FacebookService::initializeClient(const QString& authToken) {
    {
        std::lock_guard lock(clientMutex_);
        try {
            client_.reset();
            if (!authToken.isEmpty()) {
                client_ = std::make_unique<FacebookRestClient>(apiKey_, apiSecret_);
                infiniteKey_ = client_->auth_getSession(authToken);
            } else {
                client_ = std::make_unique<FacebookRestClient>(apiKey_, apiSecret_, infiniteKey_);
            }
            isFirstSyncRun_ = true;
        } catch (const std::exception& e) {
            LOG4CXX_WARN(logger, "Facebook Service: no session: " << e.what());
            return false;
        }
    }
    return hasAppAdded();
}

void FacebookService::saveInfiniteKey() {
    // An empty key is stored as an empty string rather than enciphered.
    BConfiguration::getInstance().set(kInfKey, infiniteKey_.isEmpty() ? QString() : EncryptionUtils::encrypt(infiniteKey_));
}

// Only the stored settings are cleared and the tag-only flag is set to FALSE; infiniteKey_ and
// client_ in memory keep their values.
void FacebookService::forgetSession() {
    stopStatusThread();
    BConfiguration& settings = BConfiguration::getInstance();
    settings.set(kInfKey, QString());
    settings.set(kPublishDate, QString());
    settings.set(kTagOnly, QStringLiteral("FALSE"));
    LOG4CXX_DEBUG(logger, "Facebook Service: Session key is no longer valid. Run FB Config wizard to fetch new one.");
}

// The user name event fires only when the app is added and a key is already saved in settings,
// i.e. after saveInfiniteKey.
bool FacebookService::hasAppAdded() {
    bool sessionInvalid = false;
    {
        std::lock_guard lock(clientMutex_);
        try {
            const bool added = client().users_isAppAdded();
            const std::optional<QString> key = BConfiguration::getInstance().get(kInfKey);
            if (added && key && !key->isEmpty())
                BrelvoEventHandler::getInstance().fireEvent(std::any(getUserName(false)), UIEventType::FACEBOOK_INIT_RETURN_USERNAME);
            return added;
        } catch (const FacebookException& e) {
            // Only code 102 clears the session; other error answers just make this return false.
            sessionInvalid = e.getCode() == FacebookRestClient::SESSION_INVALID;
        } catch (const std::exception& e) {
            LOG4CXX_WARN(logger, "Facebook Service: " << e.what());
        }
    }
    // Outside the session lock: stopping waits for the worker, which may be waiting for it.
    if (sessionInvalid) forgetSession();
    return false;
}

bool FacebookService::hasStatusUpdatePermission() {
    std::lock_guard lock(clientMutex_);
    try {
        return client().users_hasAppPermission(QString::fromLatin1(FacebookRestClient::STATUS_UPDATE));
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Facebook Service: " << e.what());
        return false;
    }
}

QString FacebookService::getUserName(bool fullName) {
    std::lock_guard lock(clientMutex_);
    try {
        const QString field = fullName ? QStringLiteral("name") : QStringLiteral("first_name");
        return client().users_getInfo(client().users_getLoggedInUser(), field, field);
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Facebook Service: " << e.what());
        return QStringLiteral("");
    }
}

QString FacebookService::getFacebookStatus() {
    std::lock_guard lock(clientMutex_);
    try {
        return client().users_getInfo(client().users_getLoggedInUser(), QStringLiteral("status"), QStringLiteral("message")).trimmed();
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Facebook Service: " << e.what());
        return QStringLiteral("");
    }
}

void FacebookService::updateStatus(const QString& text, bool clear) {
    std::lock_guard lock(clientMutex_);
    try {
        // getFacebookStatus takes clientMutex_ again while it is already held here. An unchanged
        // status, compared after trimming, is not sent again.
        if (text.trimmed() == getFacebookStatus()) return;
        client().users_setStatus(text, clear, true);
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Facebook Service: " << e.what());
    }
}

// query is a BEvent member function that is run once for each calendar with Facebook enabled.
// anyEnabled is only ever set to true, so the caller must start it at false.
FacebookService::EventList FacebookService::candidates(Query query, bool* anyEnabled) {
    EventList result;
    const bool tagOnly = getFacebookTagOnly();
    BEvent& events = BEvent::getInstance();
    for (const auto& calendar : BCalendar::getInstance().loadCalendars()) {
        if (!calendar || !calendar->isFacebookEnabled()) continue;
        if (anyEnabled) *anyEnabled = true;
        result.append((events.*query)(*calendar, tagOnly));
    }
    return result;
}

FacebookService::EventPtr FacebookService::getUpcomingEvent() {
    EventList list = candidates(&BEvent::loadUpcomingEvents);
    const qint64 now = Clock::currentTimeMillis();
    // The first round after a start or reset keeps every event that has already begun. Later
    // rounds keep only events starting within the next minute: at 10:00:00, a start at 10:00:30
    // gives until = 30000 and is kept, while a start at 10:02 is dropped.
    if (isFirstSyncRun_.exchange(false)) {
        // Events already under way are announced too.
        list.removeIf([&](const EventPtr& e) { return startOf(*e).toMSecsSinceEpoch() > now; });
    } else {
        list.removeIf([&](const EventPtr& e) {
            const qint64 until = startOf(*e).toMSecsSinceEpoch() - now;
            return !(until >= 0 && until < MINUTE_MS);
        });
    }
    // The first remaining event in candidates order wins.
    return list.isEmpty() ? nullptr : list.first();
}

FacebookService::EventPtr FacebookService::getJustFinishedEvent() {
    EventList list = candidates(&BEvent::loadRecentlyFinishedEvents);
    const qint64 now = Clock::currentTimeMillis();
    // Keeps events that ended at or after one minute ago and not later than now.
    list.removeIf([&](const EventPtr& e) {
        const qint64 since = now - endOf(*e).toMSecsSinceEpoch();
        return !(since >= 0 && since < MINUTE_MS);
    });
    return list.isEmpty() ? nullptr : list.first();
}

// Fetches the status once for each event of the day. If no event's name and end time appear in it,
// isFirstSyncRun_ is set so the next round announces an event already under way. The result is
// whether any event spans now.
bool FacebookService::eventInProgress() {
    const EventList list = candidates(&BEvent::loadDaysEvents);
    bool announced = false;
    for (const EventPtr& e : list) {
        const QString status = getFacebookStatus();
        if (status.contains(e->getName()) && status.contains(DateUtils::dateToTimeOfDay(endOf(*e)))) announced = true;
    }
    if (!announced) isFirstSyncRun_ = true;
    const QDateTime now = Clock::now();
    for (const EventPtr& e : list) {
        if (startOf(*e) < now && endOf(*e) > now) return true;
    }
    // When nothing is in progress, the next round also looks at events that have started.
    isFirstSyncRun_ = true;
    return false;
}

// Lists at most five of the agenda events. With seven events, items 0 to 3 end with ", " and item
// 4 ends with the "and more" link. With two events, item 0 ends with ", " and item 1 ends with ".
// " and the link. {actor} is left as a placeholder in the text. Any failure is logged and gives
// false.
bool FacebookService::publishNewsItem() {
    try {
        bool anyEnabled = false;
        const EventList list = candidates(&BEvent::loadAgendaEvents, &anyEnabled);
        const QString home = Endpoints::get(QStringLiteral("brelvo.website"));
        const qsizetype shown = std::min<qsizetype>(5, list.size());
        QString body;
        for (qsizetype i = 0; i < shown; ++i) {
            const Event& e = *list[i];
            // Every ":00" is removed from the time text, e.g. "10:00" becomes "10".
            body += DateUtils::dateToTimeOfDay(startOf(e)).remove(QStringLiteral(":00")) + QLatin1Char(' ');
            // Names and places are the user's text, not markup.
            body += QStringLiteral("<b>") + e.getName().toHtmlEscaped() + QStringLiteral("</b>");
            if (const auto location = e.getLocation(); location && !location->getLocation().isEmpty())
                body += QStringLiteral(" at ") + location->getLocation().toHtmlEscaped();
            if (i == 4 && list.size() > 5)
                body += QStringLiteral(", and more! ") + link(home, QStringLiteral(" See the rest of {actor}'s agenda with Brelvo Calendar."));
            else if (i == shown - 1)
                body += QStringLiteral(". ") + link(home, QStringLiteral(" See the rest of {actor}'s calendar with Brelvo Calendar."));
            else
                body += QStringLiteral(", ");
        }
        if (list.isEmpty()) body = QStringLiteral("{actor} has no appointments and is available today!");
        const QString title = QStringLiteral("{actor}'s agenda for today has been published from ") + link(home, QStringLiteral("Brelvo Calendar")) +
                              QStringLiteral(".");
        // When no calendar has Facebook enabled, nothing is published and the publish date stays
        // unchanged.
        if (!anyEnabled) return false;
        std::lock_guard lock(clientMutex_);
        if (!client().feed_PublishTemplatizedAction(title, body, home + QStringLiteral("/_img/logo.jpg"), home))
            throw std::runtime_error("the news item was not accepted");
        return true;
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Facebook Error: Cannot publish news feed item - Feed limit reached. (" << e.what() << ")");
        return false;
    }
}

// The check matches the "is at … until …" text that runStatusRound sets; only such a status is
// replaced by "is available.".
void FacebookService::becomeAvailableIfAnnounced() {
    const QString status = getFacebookStatus();
    if (status.contains(QStringLiteral("at")) && status.contains(QStringLiteral("until"))) updateStatus(QStringLiteral("is available."), false);
}

// Going offline throws into the same handler as any other failure, and that handler sets
// isFirstSyncRun_ again. An upcoming event takes precedence over a just finished one, which takes
// precedence over the in-progress check.
void FacebookService::runStatusRound() {
    try {
        if (!BConfiguration::isOnline()) throw std::runtime_error("offline");
        if (const EventPtr event = getUpcomingEvent()) {
            updateStatus(QStringLiteral("is at ") + event->getName() + QStringLiteral(" until ") + DateUtils::dateToTimeOfDay(endOf(*event)) +
                             QStringLiteral("."),
                         false);
        } else if (getJustFinishedEvent()) {
            becomeAvailableIfAnnounced();
        } else if (!eventInProgress()) {
            becomeAvailableIfAnnounced();
        }
        // The current status is sent to the user interface every round, whether or not it changed.
        BrelvoEventHandler::getInstance().fireEvent(std::any(getFacebookStatus()), UIEventType::FACEBOOK_STATUS_UPDATED_EXTERNAL);

        const QDateTime now = nowInDefaultZone();
        const std::optional<QDateTime> last = getFacebookLastPublishedDate();
        if (last) {
            // With a stored date, publishing happens once the day has changed and it is 8 o'clock
            // or later. Without one, publishing happens at once at any hour. The date is saved
            // only after a successful publish.
            if (DateUtils::getDayDifference(*last, now, true) > 0 && now.time().hour() >= 8 && publishNewsItem())
                setFacebookLastPublishedDate(now);
        } else if (publishNewsItem()) {
            setFacebookLastPublishedDate(now);
        }
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Brelvo is offline. Unable to update Facebook status.");
        isFirstSyncRun_ = true;
    }
}

// The first round runs before any wait. The lock is released during the round so stopStatusThread
// can set the flag, and the wait ends early as soon as a stop is requested.
void FacebookService::statusLoop() {
    std::unique_lock lock(workerMutex_);
    while (!stopRequested_) {
        lock.unlock();
        runStatusRound();
        lock.lock();
        wake_.wait_for(lock, std::chrono::milliseconds(ROUND_MS), [this] { return stopRequested_; });
    }
}

// Does nothing while a worker thread is still joinable.
void FacebookService::synchronizeStatus() {
    std::lock_guard lock(workerMutex_);
    if (worker_.joinable()) return;
    stopRequested_ = false;
    worker_ = std::thread([this] { statusLoop(); });
}

// The thread is moved out under the lock and joined outside it, so the worker can take
// workerMutex_ to leave its wait. When the worker itself calls this through forgetSession, it is
// detached instead of joining itself, and the loop ends once the flag is seen.
void FacebookService::stopStatusThread() {
    std::thread worker;
    {
        std::lock_guard lock(workerMutex_);
        stopRequested_ = true;
        if (!worker_.joinable()) return;
        if (worker_.get_id() == std::this_thread::get_id()) {
            // The worker itself met the invalid session: it ends after this round.
            worker_.detach();
            return;
        }
        worker = std::move(worker_);
    }
    wake_.notify_all();
    worker.join();
}

// Returns false as soon as a stop is requested, even while the thread is still ending.
bool FacebookService::isStatusThreadRunning() const {
    std::lock_guard lock(workerMutex_);
    return worker_.joinable() && !stopRequested_;
}

// A source that is not a QString, or an empty text, clears the status.
void FacebookService::uiEventOccurred(const BrelvoEvent& event) {
    if (event.type != UIEventType::FACEBOOK_STATUS_UPDATED_USER) return;
    QString text;
    if (const auto* s = std::any_cast<QString>(&event.getSource())) text = *s;
    if (!text.isEmpty()) updateStatus(text, false);
    else updateStatus(QStringLiteral(""), true);
}

// A missing, empty or unreadable value gives nullopt, which runStatusRound treats as never
// published.
std::optional<QDateTime> FacebookService::getFacebookLastPublishedDate() {
    const std::optional<QString> value = BConfiguration::getInstance().get(kPublishDate);
    if (!value || value->isEmpty()) return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(*value, QString::fromLatin1(PUBLISH_DATE_FORMAT));
    if (!parsed.isValid()) return std::nullopt;
    // Two-digit years: the century that puts the date at most 80 years back from now.
    QDate date = parsed.date();
    const QDate today = nowInDefaultZone().date();
    while (date < today.addYears(-80)) date = date.addYears(100);
    return QDateTime(date, parsed.time(), DateUtils::defaultZone());
}

void FacebookService::setFacebookLastPublishedDate(const QDateTime& date) {
    // Saved in the default zone, the same zone that getFacebookLastPublishedDate attaches when
    // reading it back.
    BConfiguration::getInstance().set(kPublishDate,
                                      date.toTimeZone(DateUtils::defaultZone()).toString(QString::fromLatin1(PUBLISH_DATE_FORMAT)));
}

// The flag is true only for "TRUE" in any letter case; a missing value counts as false.
bool FacebookService::getFacebookTagOnly() {
    const std::optional<QString> value = BConfiguration::getInstance().get(kTagOnly);
    return value && value->compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
}

} // namespace brelvo
