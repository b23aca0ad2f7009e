/*
 * Tests the calendar service BCalendar over a fresh store. Covered are deleting connectors on
 * background runners, the extra parts saving adds, list and lookup queries, marking sources
 * synchronized, duplicate clean-up, and checks handed on to installed Google, iCalendar and
 * Outlook access objects. A Recorder registered on the event bus in SetUp notes each event's kind,
 * posting thread, message and whether its source is a runner or the service itself. The tests use
 * it to check which thread posted what. The DAOs taken from the store context write and read rows
 * directly, so setups skip the service's own rules. TearDown waits for all runners before
 * resetting the clock.
 */
#include "core/business/BCalendar.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/brelvoEvent/Message.h"
#include "core/business/BConfiguration.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/Database.h"
#include "core/dao/EventDAO.h"
#include "core/dao/SyncSourceDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/exception/AuthenticationException.h"
#include "core/exception/GoogleServiceException.h"
#include "core/exception/HttpException.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/service/DuskaneProviderService.h"
#include "core/util/Clock.h"
#include "core/util/GoogleAccess.h"
#include "core/util/ICalUrlValidator.h"
#include "core/util/OutlookAccess.h"
#include "support/CipherSettings.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"

#include <QThread>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <mutex>

using namespace brelvo;

namespace {

// Fixed base instant in milliseconds; events and the fixed clock are placed at offsets from it.
const qint64 START = 1700000000000;

// Turns milliseconds since the epoch into a UTC date-time.
QDateTime utc(qint64 millis) { return QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::utc()); }

// Records what the bus carries, with the posting thread.
class Recorder : public BrelvoEventListener {
public:
    // One received event: its kind, the thread that delivered it, whether its source was a
    // non-null runner or the service, and the text of a Message source.
    struct Entry {
        UIEventType type;
        QThread* thread;
        bool fromRunner;
        bool fromService;
        QString message;
    };

    void uiEventOccurred(const BrelvoEvent& event) override {
        Entry entry{event.type, QThread::currentThread(), false, false, {}};
        // A source holding a null Runner pointer counts as not from a runner.
        if (const auto* runner = event.sourceAs<const BCalendar::Runner*>()) entry.fromRunner = *runner != nullptr;
        // Compares identity with the service; false when service has not been set.
        entry.fromService = service != nullptr && event.isSource(service);
        if (const auto* message = event.sourceAs<Message>()) entry.message = message->getMessage();
        // Deliveries come from runner threads as well as the test thread, so every access to the
        // list takes the lock.
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    }

    void clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }
    // Returns a copy taken under the lock, so callers can iterate without holding it.
    std::vector<Entry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<UIEventType> types() const {
        std::vector<UIEventType> result;
        for (const Entry& e : entries()) result.push_back(e.type);
        return result;
    }

    const BCalendar* service = nullptr;

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Each call first throws the configured failure; signIn records the attempt before throwing, so a
// refused sign-in still counts. listCalendars builds one calendar per address, each with a single
// GOOGLE source whose name and address are that address, and validateURL records the address and
// answers EDITOR.
class FakeGoogle : public GoogleAccess {
public:
    enum class Failure { NONE, UNREACHABLE, SERVICE, REFUSED, OTHER };

    QList<std::shared_ptr<BrCalendar>> listCalendars(const Account&) override {
        raise();
        QList<std::shared_ptr<BrCalendar>> result;
        for (const QString& address : addresses) {
            auto source = std::make_shared<SyncSource>(address, address);
            source->setCalendarType(CalendarType::GOOGLE);
            auto calendar = std::make_shared<BrCalendar>(address);
            calendar->getSyncSources().append(source);
            result.append(calendar);
        }
        return result;
    }
    std::optional<AccessLevel> validateURL(const QUrl& address, const QString&, const QString&) override {
        raise();
        checked.append(address.toString());
        return AccessLevel::EDITOR;
    }
    void signIn(const QString& login, const QString& password) override {
        signIns.append(login + QLatin1Char('/') + password);
        raise();
    }

    QStringList addresses;
    QStringList checked;
    QStringList signIns;
    Failure failure = Failure::NONE;

private:
    // UNREACHABLE throws a connect HttpException, SERVICE a GoogleServiceException, REFUSED an
    // AuthenticationException and OTHER a plain runtime_error, so each test can choose which path
    // it drives.
    void raise() const {
        switch (failure) {
        case Failure::NONE: return;
        case Failure::UNREACHABLE: throw HttpException(HttpException::Kind::CONNECT, QStringLiteral("no route"));
        case Failure::SERVICE: throw GoogleServiceException(QStringLiteral("503"));
        case Failure::REFUSED: throw AuthenticationException(QStringLiteral("bad password"));
        case Failure::OTHER: throw std::runtime_error("unexpected");
        }
    }
};

// testZovadivion returns profile, empty unless set, or throws when fail is set; both loaders
// record the folder type asked for, and only the folder loader returns an entry.
class FakeOutlook : public OutlookAccess {
public:
    std::optional<QString> testZovadivion() override {
        if (fail) throw std::runtime_error("boom");
        return profile;
    }
    QList<RvOutlookDataFile> loadOutlookDataFiles(FolderType type) override {
        asked.append(type);
        return {};
    }
    QList<RvOutlookFolder> loadOutlookFolders(FolderType type) override {
        asked.append(type);
        return {RvOutlookFolder(QStringLiteral("entry"), QStringLiteral("store"), true)};
    }
    void shutdownZovadivion() override {}

    std::optional<QString> profile;
    bool fail = false;
    QList<FolderType> asked;
};

class BCalendarTest : public ::testing::Test {
protected:
    // Points the recorder at the service so it can tell the service's own events apart.
    void SetUp() override {
        recorder->service = &service;
        BrelvoEventHandler::getInstance().addBrelvoEventListener(recorder);
    }
    void TearDown() override {
        // Waits for background runners first so none is still working when the fixture's store is
        // destroyed.
        BCalendar::waitForRunners();
        Clock::resetForTesting();
    }

    std::shared_ptr<SyncSource> source(const QString& name, CalendarType kind, AccessLevel level,
                                       const QString& address = QString()) {
        // Without an address the source uses its name as its source string.
        auto s = std::make_shared<SyncSource>(name, address.isNull() ? name : address);
        s->setCalendarType(kind);
        s->setAccessLevel(level);
        return s;
    }

    // Saves through the DAO, not saveCalendar, so none of the service's additions, such as the
    // local source, apply.
    std::shared_ptr<BrCalendar> stored(const QString& name, QList<std::shared_ptr<SyncSource>> sources = {}) {
        auto calendar = std::make_shared<BrCalendar>(name);
        calendar->setSyncSources(sources);
        calendars->save(calendar);
        return calendar;
    }

    // A one-hour event (3600000 ms) from start, last modified at START.
    std::shared_ptr<Event> event(const std::shared_ptr<BrCalendar>& calendar, const QString& summary, qint64 start) {
        auto e = std::make_shared<Event>();
        e->setName(summary);
        e->setCalendar(calendar);
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStartDate(utc(start));
        span->setEndDate(utc(start + 3600000));
        e->setTimeSpace(span);
        e->setLastModifiedDate(utc(START));
        return e;
    }

    // Raw SQL on the store, for checks and setups the DAOs do not offer.
    long long scalar(const std::string& sql) { return store.scalar(sql); }
    void exec(const std::string& sql) { store.exec(sql); }

    test::CipherSettings cipher;
    test::StoreFixture store;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    BCalendar& service = BCalendar::getInstance();
    std::shared_ptr<CalendarDAO> calendars = store.context().getBean<CalendarDAO>("calendarDAOTarget");
    std::shared_ptr<SyncSourceDAO> sources = store.context().getBean<SyncSourceDAO>("syncSourceDAOTarget");
    std::shared_ptr<EventDAO> events = store.context().getBean<EventDAO>("eventDAOTarget");
};

// ---------------------------------------------------------------------------------
// Deleting connectors

TEST_F(BCalendarTest, DeletionMarksAtOnceAndRemovesOnAnotherThreadBetweenStartAndFinish) {
    // Deleting marks the connector deleted and drops its tags at once on the caller's thread, so
    // lists hide it straight away; a runner thread then posts start and finish around removing the
    // connector, its sources and its events, leaving Home untouched.
    auto work = stored(QStringLiteral("Work"), {source("local", CalendarType::LOCAL, AccessLevel::OWNER)});
    work->setTags({Tag(QStringLiteral("Office"))});
    calendars->save(work);
    events->save(event(work, QStringLiteral("Meeting"), START));
    auto home = stored(QStringLiteral("Home"));

    // The list form posts only start and finish, unlike the single-connector form tested below.
    service.remove(BCalendar::CalendarList{work});
    EXPECT_TRUE(work->isDeleted());
    EXPECT_TRUE(work->getTags().isEmpty());
    EXPECT_EQ(service.loadCalendars().size(), 1) << "hidden from the lists before the thread ends";
    BCalendar::waitForRunners();

    const auto entries = recorder->entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, UIEventType::DELETE_STARTED);
    EXPECT_EQ(entries[1].type, UIEventType::DELETE_FINISHED);
    for (const auto& e : entries) {
        EXPECT_NE(e.thread, QThread::currentThread());
        EXPECT_TRUE(e.fromRunner);
    }
    EXPECT_EQ(calendars->load(work->getPrimaryKey()), nullptr);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SyncSource"), 0);
    EXPECT_EQ(events->load(*work).size(), 0);
    ASSERT_NE(calendars->load(home->getPrimaryKey()), nullptr);
}

// An empty list still starts a runner that posts both events.
TEST_F(BCalendarTest, DeletingAnEmptyListOnlyAnnouncesStartAndFinish) {
    service.remove(BCalendar::CalendarList{});
    BCalendar::waitForRunners();
    EXPECT_EQ(recorder->types(), (std::vector<UIEventType>{UIEventType::DELETE_STARTED, UIEventType::DELETE_FINISHED}));
}

// The single-connector form posts a third event that disables the delete command; it is posted on
// the caller's thread with the service as source, not from the runner.
TEST_F(BCalendarTest, DeletingOneConnectorAlsoDisablesTheDeleteCommand) {
    auto work = stored(QStringLiteral("Work"));
    service.remove(work);
    BCalendar::waitForRunners();
    const auto entries = recorder->entries();
    ASSERT_EQ(entries.size(), 3u);
    const auto disable = std::find_if(entries.begin(), entries.end(),
                                      [](const auto& e) { return e.type == UIEventType::DISABLE_CALENDAR_DELETE; });
    ASSERT_NE(disable, entries.end());
    EXPECT_EQ(disable->thread, QThread::currentThread());
    EXPECT_TRUE(disable->fromService);
    EXPECT_EQ(calendars->load(work->getPrimaryKey()), nullptr);
}

// When the store refuses every delete, the runner logs the error, stops, and still posts finish
// with no count. Both connectors stay in the store with their deleted mark and without their tags,
// since these changes are made before the runner starts, and the lists stay empty.
TEST_F(BCalendarTest, AFailedDeletionStopsTheLoopKeepsTheMarksAndStillFinishes) {
    auto first = stored(QStringLiteral("First"));
    first->setTags({Tag(QStringLiteral("Office"))});
    calendars->save(first);
    auto second = stored(QStringLiteral("Second"));
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM Calendar_Tags"), 1);
    // An SQLite trigger makes every delete from BrelvoCalendar fail with the message the log check
    // then looks for.
    exec("CREATE TRIGGER refuse BEFORE DELETE ON BrelvoCalendar BEGIN SELECT RAISE(ABORT, 'store refuses'); END");
    test::LogCapture log;

    service.remove(BCalendar::CalendarList{first, second});
    BCalendar::waitForRunners();

    EXPECT_EQ(recorder->types(), (std::vector<UIEventType>{UIEventType::DELETE_STARTED, UIEventType::DELETE_FINISHED}));
    EXPECT_TRUE(log.containsFragment(QStringLiteral("store refuses")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BrelvoCalendar WHERE deleted = 1"), 2) << "the start-up purge finishes them";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Calendar_Tags"), 0) << "stored with the mark, without its tags";
    EXPECT_TRUE(service.loadCalendars().isEmpty());
}

// ---------------------------------------------------------------------------------
// Saving connectors

TEST_F(BCalendarTest, SavingANewConnectorAddsItsLocalSource) {
    // saveCalendar gives a new connector one LOCAL source named after it, with an empty source
    // string, owner access, two-way sync and the active state.
    auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Family"));
    service.saveCalendar(calendar);

    const auto reloaded = calendars->load(calendar->getPrimaryKey());
    ASSERT_NE(reloaded, nullptr);
    ASSERT_EQ(reloaded->getSyncSources().size(), 1);
    const auto& local = reloaded->getSyncSources().first();
    EXPECT_EQ(local->getCalendarType(), CalendarType::LOCAL);
    EXPECT_EQ(local->getName(), QStringLiteral("Family"));
    EXPECT_EQ(local->getSource(), QStringLiteral(""));
    EXPECT_EQ(local->getAccessLevel(), AccessLevel::OWNER);
    EXPECT_EQ(local->getSyncType(), SyncType::SYNC);
    EXPECT_EQ(local->getCalSyncState(), CalSyncState::ACTIVE);
}

// A rename reaches only the first LOCAL source, and not even that one when it is named
// duskane_calendar; the GOOGLE source before it and the second local source keep their names and
// order.
TEST_F(BCalendarTest, SavingARenamedConnectorRenamesOnlyItsFirstLocalSource) {
    const struct {
        const char* firstLocalName;
        const char* expected;
    } cases[] = {{"Old name", "New name"}, {"duskane_calendar", "duskane_calendar"}};
    // Each case stores a new connector, so the first case's rename cannot affect the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstLocalName);
        auto google = source("google", CalendarType::GOOGLE, AccessLevel::OWNER, "http://g.example/feed");
        auto first = source(c.firstLocalName, CalendarType::LOCAL, AccessLevel::OWNER, "a");
        auto second = source("Second local", CalendarType::LOCAL, AccessLevel::OWNER, "b");
        auto calendar = stored(QStringLiteral("Old name"), {google, first, second});
        calendar->setName(QStringLiteral("New name"));
        service.saveCalendar(calendar);

        const auto reloaded = calendars->load(calendar->getPrimaryKey());
        ASSERT_EQ(reloaded->getSyncSources().size(), 3);
        EXPECT_EQ(reloaded->getSyncSources()[0]->getName(), QStringLiteral("google"));
        EXPECT_EQ(reloaded->getSyncSources()[1]->getName(), QString::fromLatin1(c.expected));
        EXPECT_EQ(reloaded->getSyncSources()[2]->getName(), QStringLiteral("Second local"));
    }
}

// Saving a connector with tags clears its featured mark; one without tags stays featured.
TEST_F(BCalendarTest, SavingATaggedConnectorClearsItsFeaturedMark) {
    const struct {
        bool tagged;
        bool featuredAfter;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tagged);
        auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Holidays"));
        calendar->setIsFeatured(true);
        if (c.tagged) calendar->setTags({Tag(QStringLiteral("Fun"))});
        service.saveCalendar(calendar);
        EXPECT_EQ(calendars->load(calendar->getPrimaryKey())->isFeatured(), c.featuredAfter);
    }
}

// saveServerCalendar adds no local source: the connector keeps its single HUB source.
TEST_F(BCalendarTest, SavingAServerConnectorAddsNoLocalSource) {
    auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Server"));
    calendar->setSyncSources({source("hub", CalendarType::HUB, AccessLevel::OWNER)});
    service.saveServerCalendar(calendar);
    EXPECT_EQ(calendars->load(calendar->getPrimaryKey())->getSyncSources().size(), 1);
}

// ---------------------------------------------------------------------------------
// Lists

TEST_F(BCalendarTest, CalendarMapGroupsNonFeaturedConnectorsByTag) {
    // Featured connectors are left out; with only a featured one stored the map is empty, without
    // even the std::nullopt key.
    auto featured = std::make_shared<BrCalendar>(QStringLiteral("Featured"));
    featured->setIsFeatured(true);
    calendars->save(featured);
    EXPECT_TRUE(service.loadCalendarMap().empty()) << "not even the key none";

    auto work = std::make_shared<BrCalendar>(QStringLiteral("Work"));
    work->setTags({Tag(QStringLiteral("Office")), Tag(QStringLiteral("Shared"))});
    calendars->save(work);
    auto home = std::make_shared<BrCalendar>(QStringLiteral("Home"));
    home->setTags({Tag(QStringLiteral("Shared"))});
    calendars->save(home);
    auto plain = stored(QStringLiteral("Plain"));

    // The std::nullopt key holds every non-featured connector, tagged or not, and each tag's key
    // holds the connectors that carry it, so Work appears under three keys.
    const auto map = service.loadCalendarMap();
    // Sorted names under one key, empty when the key is missing.
    auto names = [&map](const std::optional<Tag>& key) {
        QStringList result;
        const auto it = map.find(key);
        if (it != map.end()) {
            for (const auto& c : it->second) result.append(c->getName());
        }
        result.sort();
        return result;
    };
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(names(std::nullopt), (QStringList{"Home", "Plain", "Work"}));
    EXPECT_EQ(names(Tag(QStringLiteral("Office"))), QStringList{"Work"});
    EXPECT_EQ(names(Tag(QStringLiteral("Shared"))), (QStringList{"Home", "Work"}));
}

// A connector counts as editable only when none of its sources is read-only, so Mixed is left out
// for its READ iCalendar source. Each connector is listed once, and filtering by ICAL finds none.
TEST_F(BCalendarTest, EditableConnectorsAreDistinctAndHaveNoReadOnlySource) {
    auto twoWritable = stored(QStringLiteral("Two writable"), {source("l", CalendarType::LOCAL, AccessLevel::OWNER),
                                                                source("g", CalendarType::GOOGLE, AccessLevel::CONTRIBUTOR)});
    stored(QStringLiteral("Mixed"), {source("l2", CalendarType::LOCAL, AccessLevel::OWNER),
                                     source("r", CalendarType::ICAL, AccessLevel::READ)});
    auto google = stored(QStringLiteral("Google"), {source("g2", CalendarType::GOOGLE, AccessLevel::EDITOR)});
    auto names = [](const BCalendar::CalendarList& list) {
        QStringList result;
        for (const auto& c : list) result.append(c->getName());
        result.sort();
        return result;
    };

    EXPECT_EQ(names(service.loadEditableCalendars()), (QStringList{"Google", "Two writable"}));
    EXPECT_EQ(names(service.loadEditableCalendars(CalendarType::GOOGLE)), (QStringList{"Google", "Two writable"}));
    EXPECT_EQ(names(service.loadEditableCalendars(CalendarType::ICAL)), QStringList{});
    // The source query counts per source and finds both owner LOCAL sources, Mixed's included, so
    // the connector-level exclusion does not apply to it.
    EXPECT_EQ(service.loadEditableSources(CalendarType::LOCAL).size(), 2);
}

// Each kind is included when its flag is true, so HUB is left out; the result follows the stored
// order, l before i, not the order of the kinds given, and no argument means every source.
TEST_F(BCalendarTest, SourcesOfTheChosenKinds) {
    stored(QStringLiteral("A"), {source("l", CalendarType::LOCAL, AccessLevel::OWNER),
                                 source("h", CalendarType::HUB, AccessLevel::OWNER),
                                 source("i", CalendarType::ICAL, AccessLevel::READ)});
    QStringList names;
    for (const auto& s : service.loadSyncSources(
             {{CalendarType::ICAL, true}, {CalendarType::HUB, false}, {CalendarType::LOCAL, true}})) {
        names.append(s->getName());
    }
    EXPECT_EQ(names, (QStringList{"l", "i"}));
    EXPECT_EQ(service.loadSyncSources().size(), 3);
}

// Lookups by source string, by key, by login and password, and by account; an unknown string, key
// -1 or a wrong password find nothing.
TEST_F(BCalendarTest, SourceLookUps) {
    auto hub = source("hub", CalendarType::HUB, AccessLevel::OWNER, "http://hub.example/cal");
    hub->setAccount(std::make_shared<Account>(QStringLiteral("ada@example.org"), QStringLiteral("secret")));
    stored(QStringLiteral("A"), {hub});
    ASSERT_NE(service.loadOnSourceString(QStringLiteral("http://hub.example/cal")), nullptr);
    EXPECT_EQ(service.loadOnSourceString(QStringLiteral("http://other.example/")), nullptr);
    EXPECT_EQ(service.loadSourceOnId(static_cast<qint32>(hub->getPrimaryKey()))->getName(), QStringLiteral("hub"));
    EXPECT_EQ(service.loadSourceOnId(-1), nullptr);
    EXPECT_EQ(service.loadOnCredentials(QStringLiteral("ada@example.org"), QStringLiteral("secret")).size(), 1);
    EXPECT_EQ(service.loadOnCredentials(QStringLiteral("ada@example.org"), QStringLiteral("wrong")).size(), 0);
    EXPECT_EQ(service.loadOnAccount(*hub->getAccount()).size(), 1);
}

// ---------------------------------------------------------------------------------
// Bookkeeping of a pass

TEST_F(BCalendarTest, MarkAsSynchronizedStoresTheNewestLinkTimeAndTheState) {
    // Without links the date stays at 0 and the source's current state, here ERROR, is stored;
    // with links the newest link time is stored, not the time of the pass.
    auto local = source("local", CalendarType::LOCAL, AccessLevel::OWNER);
    auto hub = source("hub", CalendarType::HUB, AccessLevel::OWNER);
    auto calendar = stored(QStringLiteral("Work"), {local, hub});

    // Without links.
    hub->setCalSyncState(CalSyncState::ERROR);
    service.markAsSynchronized(hub);
    auto reloaded = service.loadSourceOnId(static_cast<qint32>(hub->getPrimaryKey()));
    EXPECT_EQ(reloaded->getLastSynchronizedDate().toMSecsSinceEpoch(), 0);
    EXPECT_EQ(reloaded->getCalSyncState(), CalSyncState::ERROR);

    // With links: the newest, not the time of the pass; other changes are not stored.
    for (qint64 offset : {1000, 5000, 3000}) {
        auto e = event(calendar, QStringLiteral("E"), START + offset);
        // Every link of each event gets that event's offset, so the newest is START + 5000
        // although the events are saved in the order 1000, 5000, 3000.
        for (EventSource& link : e->eventSources()) link.setEventLastSynchronized(utc(START + offset));
        events->save(e);
    }
    // The clock is set well past every link to show the stored date does not come from it.
    Clock::setFixedForTesting(START + 999999);
    hub->setCalSyncState(CalSyncState::ACTIVE);
    hub->setName(QStringLiteral("renamed during the pass"));
    // The state change is stored but the rename is not; only the date and the state are written.
    service.markAsSynchronized(hub);
    reloaded = service.loadSourceOnId(static_cast<qint32>(hub->getPrimaryKey()));
    EXPECT_EQ(reloaded->getLastSynchronizedDate().toMSecsSinceEpoch(), START + 5000);
    EXPECT_EQ(reloaded->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_EQ(reloaded->getName(), QStringLiteral("hub"));
}

// A key that is no longer stored is ignored: no row is added.
TEST_F(BCalendarTest, MarkAsSynchronizedOfASourceNoLongerStoredDoesNothing) {
    auto gone = source("gone", CalendarType::HUB, AccessLevel::OWNER);
    gone->setPrimaryKey(4711);
    service.markAsSynchronized(gone);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SyncSource"), 0);
}

// markAsModified sets the flag on every connector given; markCalendarAsModified with false clears
// it and leaves the date, while true sets it and stamps the date from the clock, here START.
TEST_F(BCalendarTest, MarkingConnectorsModified) {
    Clock::setFixedForTesting(START);
    auto a = stored(QStringLiteral("A"));
    auto b = stored(QStringLiteral("B"));
    service.markAsModified({a, b});
    EXPECT_TRUE(calendars->load(a->getPrimaryKey())->isModifiedSinceLastSync());
    EXPECT_TRUE(calendars->load(b->getPrimaryKey())->isModifiedSinceLastSync());

    const QDateTime before = calendars->load(a->getPrimaryKey())->getEventLastModified();
    service.markCalendarAsModified(a, false);
    auto reloaded = calendars->load(a->getPrimaryKey());
    EXPECT_FALSE(reloaded->isModifiedSinceLastSync());
    EXPECT_EQ(reloaded->getEventLastModified(), before) << "only a set flag touches the date";

    service.markCalendarAsModified(a, true);
    reloaded = calendars->load(a->getPrimaryKey());
    EXPECT_TRUE(reloaded->isModifiedSinceLastSync());
    EXPECT_EQ(reloaded->getEventLastModified().toMSecsSinceEpoch(), START);
}

// ---------------------------------------------------------------------------------
// Clean-up

TEST_F(BCalendarTest, CleanUpWithOptionsReportsTheNumberRemoved) {
    // With every option false, each case stores its copies of Lunch, one Dinner and an
    // earlier-deleted Lunch; three copies give "2 duplicates found and removed.", one copy gives
    // 0, and in both cases two live events remain.
    const struct {
        const char* name;
        int copies;
        const char* message;
    } cases[] = {{"no duplicates", 1, "0 duplicates found and removed."},
                 {"three copies", 3, "2 duplicates found and removed."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto calendar = stored(QString::fromLatin1(c.name));
        for (int i = 0; i < c.copies; ++i) events->save(event(calendar, QStringLiteral("Lunch"), START));
        events->save(event(calendar, QStringLiteral("Dinner"), START));
        // An event deleted earlier is no duplicate found now.
        auto old = event(calendar, QStringLiteral("Lunch"), START);
        old->setDeleted(true);
        events->save(old);
        // Clears the previous case's events so this case's three entries start at index 0.
        recorder->clear();
        test::LogCapture log;

        service.removeDuplicates(calendar, {{"original", false}, {"location", false}, {"attendees", false}});
        BCalendar::waitForRunners();

        EXPECT_TRUE(log.contains(QStringLiteral("Cleaning up calendar: ") + QString::fromLatin1(c.name)));
        const auto entries = recorder->entries();
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].type, UIEventType::CLEANUP_STARTED);
        EXPECT_EQ(entries[1].type, UIEventType::DISPLAY_MESSAGE_LOG);
        EXPECT_EQ(entries[1].message, QString::fromLatin1(c.message));
        EXPECT_EQ(entries[2].type, UIEventType::CLEANUP_FINISHED);
        // Start and finish come from the runner; the count message carries a Message source
        // instead.
        EXPECT_TRUE(entries[0].fromRunner && entries[2].fromRunner);
        int live = 0;
        for (const auto& e : events->load(*calendar)) live += e->isDeleted() ? 0 : 1;
        EXPECT_EQ(live, 2);
    }
}

// Options with the location key missing, or holding the string "true" instead of a boolean, are
// not used: only start and finish are posted and nothing is deleted.
TEST_F(BCalendarTest, CleanUpWithBadOptionsPostsOnlyStartAndFinish) {
    const QVariantMap cases[] = {
        {{"original", true}, {"attendees", false}},
        {{"original", true}, {"location", QStringLiteral("true")}, {"attendees", false}},
    };
    auto calendar = stored(QStringLiteral("Work"));
    events->save(event(calendar, QStringLiteral("Lunch"), START));
    events->save(event(calendar, QStringLiteral("Lunch"), START));
    for (const auto& options : cases) {
        SCOPED_TRACE(options.keys().join(',').toStdString());
        recorder->clear();
        service.removeDuplicates(calendar, options);
        BCalendar::waitForRunners();
        EXPECT_EQ(recorder->types(), (std::vector<UIEventType>{UIEventType::CLEANUP_STARTED, UIEventType::CLEANUP_FINISHED}));
        for (const auto& e : events->load(*calendar)) EXPECT_FALSE(e->isDeleted());
    }
}

// Without options the stored settings are used: one of the two Lunch events is deleted, but no
// count message is posted.
TEST_F(BCalendarTest, CleanUpWithStoredSettingsUsesThemAndPostsNoCount) {
    auto& config = BConfiguration::getInstance();
    config.set(QString::fromLatin1(BConfiguration::DUP_REMOVAL_MATCH_LOCATION), QStringLiteral("false"));
    auto calendar = stored(QStringLiteral("Work"));
    events->save(event(calendar, QStringLiteral("Lunch"), START));
    events->save(event(calendar, QStringLiteral("Lunch"), START));

    service.removeDuplicates(calendar);
    BCalendar::waitForRunners();

    EXPECT_EQ(recorder->types(), (std::vector<UIEventType>{UIEventType::CLEANUP_STARTED, UIEventType::CLEANUP_FINISHED}));
    int deleted = 0;
    for (const auto& e : events->load(*calendar)) deleted += e->isDeleted() ? 1 : 0;
    EXPECT_EQ(deleted, 1);
}

// ---------------------------------------------------------------------------------
// Google, iCalendar and Outlook questions

TEST_F(BCalendarTest, GoogleCredentialCheck) {
    // Sign-in is tried only when the login passes the format check and the password is not empty.
    // A refused sign-in gives false after one attempt, while an uppercase letter, a domain without
    // a dot, a trailing space, an empty login or an empty or null password give false with no
    // attempt.
    const struct {
        const char* login;
        const char* password;
        FakeGoogle::Failure failure;
        bool valid;
        bool signedIn;
    } cases[] = {
        {"ada.l-x_1@example.org", "secret", FakeGoogle::Failure::NONE, true, true},
        {"ada@example.org", "secret", FakeGoogle::Failure::REFUSED, false, true},
        {"ada@example.org", "", FakeGoogle::Failure::NONE, false, false},
        {"ada@example.org", nullptr, FakeGoogle::Failure::NONE, false, false},
        {"Ada@example.org", "secret", FakeGoogle::Failure::NONE, false, false},
        {"ada@examplecom", "secret", FakeGoogle::Failure::NONE, false, false},
        {"ada@example.org ", "secret", FakeGoogle::Failure::NONE, false, false},
        {"", "secret", FakeGoogle::Failure::NONE, false, false},
    };
    for (const auto& c : cases) {
        // A null password is shown as "(none)" in the trace.
        SCOPED_TRACE(std::string(c.login) + " / " + (c.password ? c.password : "(none)"));
        auto google = std::make_shared<FakeGoogle>();
        google->failure = c.failure;
        // A new access object per case, so signIns counts only that case's attempt.
        GoogleAccess::install(google);
        EXPECT_EQ(service.isValidGoogleCredentials(QString::fromLatin1(c.login),
                                                   c.password ? QString::fromLatin1(c.password) : QString()),
                  c.valid);
        EXPECT_EQ(google->signIns.size(), c.signedIn ? 1 : 0);
    }
}

// The first check runs before this test installs an access object and gives false; a failure
// outside the handled kinds then escapes as runtime_error.
TEST_F(BCalendarTest, GoogleCredentialCheckPassesOtherFailuresOnAndNeedsTheConnector) {
    EXPECT_FALSE(service.isValidGoogleCredentials(QStringLiteral("ada@example.org"), QStringLiteral("secret")));
    auto google = std::make_shared<FakeGoogle>();
    google->failure = FakeGoogle::Failure::OTHER;
    GoogleAccess::install(google);
    EXPECT_THROW(service.isValidGoogleCredentials(QStringLiteral("ada@example.org"), QStringLiteral("secret")),
                 std::runtime_error);
}

// With true, calendars whose address is already stored as a Google source, here "known", are left
// out.
TEST_F(BCalendarTest, GoogleCalendarsLeaveOutStoredOnesOnRequest) {
    stored(QStringLiteral("Stored"), {source("known", CalendarType::GOOGLE, AccessLevel::OWNER, "known")});
    auto google = std::make_shared<FakeGoogle>();
    google->addresses = {QStringLiteral("known"), QStringLiteral("new")};
    GoogleAccess::install(google);
    Account account(QStringLiteral("ada@example.org"), QStringLiteral("secret"));

    auto all = service.loadGoogleCalendars(account);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 2);
    auto fresh = service.loadGoogleCalendars(account, true);
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->size(), 1);
    EXPECT_EQ(fresh->first()->getName(), QStringLiteral("new"));
}

// An unreachable service and a service error are each logged and give an empty result; any other
// failure escapes, and with no access object installed the result is empty.
TEST_F(BCalendarTest, GoogleCalendarsFailures) {
    const struct {
        FakeGoogle::Failure failure;
        const char* logged;
    } cases[] = {{FakeGoogle::Failure::UNREACHABLE, "Google service not available"},
                 {FakeGoogle::Failure::SERVICE, "Google service error"}};
    Account account(QStringLiteral("ada@example.org"), QStringLiteral("secret"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        auto google = std::make_shared<FakeGoogle>();
        google->failure = c.failure;
        GoogleAccess::install(google);
        test::LogCapture log;
        EXPECT_FALSE(service.loadGoogleCalendars(account, true));
        EXPECT_TRUE(log.containsFragment(QString::fromLatin1(c.logged)));
    }
    auto google = std::make_shared<FakeGoogle>();
    google->failure = FakeGoogle::Failure::OTHER;
    GoogleAccess::install(google);
    EXPECT_THROW(service.loadGoogleCalendars(account), std::runtime_error);
    GoogleAccess::install(nullptr);
    EXPECT_FALSE(service.loadGoogleCalendars(account));
}

// Only http or https addresses on the Google host with a /calendar/feeds/ path are passed to the
// access object; an embed link, another host, a missing scheme, an unparsable address or an empty
// one are refused without asking.
TEST_F(BCalendarTest, GoogleAddressCheck) {
    const struct {
        const char* address;
        bool asked;
    } cases[] = {
        {"http://www.google.com/calendar/feeds/ada%40example.org/private/full", true},
        {"https://www.google.com/calendar/feeds/x/public/basic", true},
        {"http://www.google.com/calendar/embed?src=x", false},
        {"http://example.org/calendar/feeds/x", false},
        {"www.google.com/calendar/feeds/x/private/full", false},
        {"http://[broken/calendar/feeds/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto google = std::make_shared<FakeGoogle>();
        GoogleAccess::install(google);
        const auto level = service.validateGoogleUrl(QString::fromLatin1(c.address), QStringLiteral("ada@example.org"),
                                                     QStringLiteral("secret"));
        EXPECT_EQ(level.has_value(), c.asked);
        EXPECT_EQ(google->checked.size(), c.asked ? 1 : 0);
        if (c.asked) EXPECT_EQ(*level, AccessLevel::EDITOR);
    }
}

// A failure while checking is logged as an invalid Google URL and gives nothing, and so is an
// address that does not parse.
TEST_F(BCalendarTest, GoogleAddressCheckFailureIsLoggedAndGivesNothing) {
    auto google = std::make_shared<FakeGoogle>();
    google->failure = FakeGoogle::Failure::OTHER;
    GoogleAccess::install(google);
    test::LogCapture log;
    EXPECT_FALSE(service.validateGoogleUrl(QStringLiteral("http://www.google.com/calendar/feeds/x/private/full"),
                                           QString(), QString()));
    EXPECT_TRUE(log.containsFragment(QStringLiteral("Invalid Google URL")));
    log.clear();
    EXPECT_FALSE(service.validateGoogleUrl(QStringLiteral("http://[broken/calendar/feeds/"), QString(), QString()));
    EXPECT_TRUE(log.containsFragment(QStringLiteral("Invalid Google URL")));
}

TEST_F(BCalendarTest, ICalAddressCheckIsForwarded) {
    class Validator : public ICalUrlValidator {
    public:
        std::optional<QString> validateURL(const QString& address) override {
            if (!address.startsWith(QStringLiteral("webcal://"))) return std::nullopt;
            return QStringLiteral("http://") + address.mid(9);
        }
    };
    EXPECT_FALSE(service.validateICalUrl(QStringLiteral("webcal://example.org/a.ics")));
    ICalUrlValidator::install(std::make_shared<Validator>());
    EXPECT_EQ(service.validateICalUrl(QStringLiteral("webcal://example.org/a.ics")), QStringLiteral("http://example.org/a.ics"));
    EXPECT_FALSE(service.validateICalUrl(QStringLiteral("ftp://example.org/a.ics")));
}

// Without a current profile both loaders log and give nothing, never asking for folders. With a
// profile, each asks once for CALENDAR, giving one folder and an empty but present file list. A
// failing profile check is logged and gives nothing, and so does having no access object
// installed.
TEST_F(BCalendarTest, OutlookListsNeedACurrentProfile) {
    auto outlook = std::make_shared<FakeOutlook>();
    OutlookAccess::install(outlook);
    test::LogCapture log;
    EXPECT_FALSE(service.loadOutlookFolders());
    EXPECT_FALSE(service.loadOutlookDataFiles());
    EXPECT_EQ(log.count(QStringLiteral("OutlookServicePool returned no Current Profile")), 2);
    EXPECT_TRUE(outlook->asked.isEmpty());

    outlook->profile = QStringLiteral("Ada (ada@example.org)");
    const auto folders = service.loadOutlookFolders();
    ASSERT_TRUE(folders);
    ASSERT_EQ(folders->size(), 1);
    EXPECT_EQ(folders->first().getEntryID(), QStringLiteral("entry"));
    const auto files = service.loadOutlookDataFiles();
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->isEmpty());
    EXPECT_EQ(outlook->asked, (QList<FolderType>{FolderType::CALENDAR, FolderType::CALENDAR}));

    outlook->fail = true;
    log.clear();
    EXPECT_FALSE(service.loadOutlookFolders());
    EXPECT_TRUE(log.contains(QStringLiteral("CalendarMgr: OutlookServicePool Failed:  boom")));

    OutlookAccess::install(nullptr);
    EXPECT_FALSE(service.loadOutlookDataFiles());
}

// ---------------------------------------------------------------------------------
// What other services take from this one

TEST_F(BCalendarTest, GrowingTheSynchronisationWindowResetsEverySourcesLastSynchronisation) {
    // The first window leaves the date at START; growing it to 28 days each way resets the last
    // synchronisation to 0 for the sources of live connectors, while a deleted connector's source
    // keeps START.
    auto hub = source("hub", CalendarType::HUB, AccessLevel::OWNER);
    hub->setLastSynchronizedDate(utc(START));
    auto deletedHub = source("old", CalendarType::HUB, AccessLevel::OWNER);
    deletedHub->setLastSynchronizedDate(utc(START));
    stored(QStringLiteral("Work"), {hub});
    auto gone = stored(QStringLiteral("Gone"), {deletedHub});
    gone->setDeleted(true);
    calendars->save(gone);

    auto& config = BConfiguration::getInstance();
    config.setAll({{"sync_start_offset", "-14"}, {"sync_end_offset", "14"}});
    EXPECT_EQ(service.loadSourceOnId(static_cast<qint32>(hub->getPrimaryKey()))->getLastSynchronizedDate().toMSecsSinceEpoch(), START);
    config.setAll({{"sync_start_offset", "-28"}, {"sync_end_offset", "28"}});
    EXPECT_EQ(service.loadSourceOnId(static_cast<qint32>(hub->getPrimaryKey()))->getLastSynchronizedDate().toMSecsSinceEpoch(), 0);
    EXPECT_EQ(service.loadSourceOnId(static_cast<qint32>(deletedHub->getPrimaryKey()))->getLastSynchronizedDate().toMSecsSinceEpoch(),
              START)
        << "sources of deleted connectors are left alone";
}

// The usage report counts stored sources, 3 in all, and by kind: two Google, one local.
TEST_F(BCalendarTest, UsageReportCountsSourcesByKind) {
    stored(QStringLiteral("A"), {source("l", CalendarType::LOCAL, AccessLevel::OWNER),
                                 source("g1", CalendarType::GOOGLE, AccessLevel::OWNER),
                                 source("g2", CalendarType::GOOGLE, AccessLevel::OWNER)});
    const auto map = DuskaneProviderService().statsMap();
    EXPECT_EQ(map.value(QStringLiteral("calendars")), QStringLiteral("3"));
    EXPECT_EQ(map.value(QStringLiteral("calendars.GOOGLE")), QStringLiteral("2"));
    EXPECT_EQ(map.value(QStringLiteral("calendars.LOCAL")), QStringLiteral("1"));
}

} // namespace
