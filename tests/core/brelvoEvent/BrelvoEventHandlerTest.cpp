/*
 * Tests the process-wide event bus. fireEvent delivers on the posting thread in registration
 * order. A listener's std::runtime_error is logged and delivery goes on, while std::bad_alloc
 * stops delivery and reaches the poster. Listeners added or removed during a delivery take effect
 * from the next one, duplicate registrations deliver twice, and a null listener or an empty source
 * is refused. The fixture resets the singleton in SetUp and TearDown so no registration leaks
 * between tests. Further tests cover reading an event's source by type, which message targets
 * reach this program's log, and the mapping of event kinds to ordinals and names.
 */
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/brelvoEvent/Message.h"
#include "core/brelvoEvent/UIEventType.h"
#include "support/LogCapture.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace brelvo;

namespace {

// Records every delivery into a shared journal as "<name>:<KIND>".
class JournalListener : public BrelvoEventListener {
public:
    // The optional action runs after the delivery is journalled, so a listener whose action throws
    // still leaves its entry.
    JournalListener(QString name, QStringList& journal, std::function<void(const BrelvoEvent&)> action = {})
        : name_(std::move(name)), journal_(journal), action_(std::move(action)) {}
    void uiEventOccurred(const BrelvoEvent& event) override {
        journal_ << name_ + QLatin1Char(':') + getName(event.type);
        // Records the thread of each delivery so a test can compare it with the posting thread.
        threads.push_back(std::this_thread::get_id());
        if (action_) action_(event);
    }
    std::vector<std::thread::id> threads;

private:
    QString name_;
    // Held by reference: several listeners write to one journal, which gives the interleaved order
    // the tests compare, and the journal must outlive them.
    QStringList& journal_;
    std::function<void(const BrelvoEvent&)> action_;
};

class BusTest : public ::testing::Test {
protected:
    void SetUp() override { BrelvoEventHandler::resetForTesting(); }
    void TearDown() override { BrelvoEventHandler::resetForTesting(); }
    BrelvoEventHandler& bus = BrelvoEventHandler::getInstance();
    QStringList journal;
};

// Registration order b, a, c is kept in delivery, not reordered by name or address; all three
// deliveries happen inside fireEvent, since the journal is complete once the worker is joined.
TEST_F(BusTest, DeliversInRegistrationOrderOnThePostingThread) {
    JournalListener a(QStringLiteral("a"), journal), b(QStringLiteral("b"), journal), c(QStringLiteral("c"), journal);
    bus.addBrelvoEventListener(&b);
    bus.addBrelvoEventListener(&a);
    bus.addBrelvoEventListener(&c);

    std::thread::id poster;
    std::thread worker([&] {
        // The id is taken inside the worker so it is the posting thread's, not the test thread's.
        poster = std::this_thread::get_id();
        bus.fireEvent(QStringLiteral("pass"), UIEventType::SYNCHRONIZE_START_ALERT);
    });
    worker.join();

    EXPECT_EQ(journal, QStringList({"b:SYNCHRONIZE_START_ALERT", "a:SYNCHRONIZE_START_ALERT", "c:SYNCHRONIZE_START_ALERT"}));
    for (auto* l : {&a, &b, &c}) {
        ASSERT_EQ(l->threads.size(), 1u);
        EXPECT_EQ(l->threads.front(), poster);
    }
}

// A std::runtime_error from one listener does not escape fireEvent; its message is logged and the
// next listener still receives the event.
TEST_F(BusTest, ThrowingListenerIsLoggedAndLaterListenersStillReceive) {
    test::LogCapture log;
    JournalListener first(QStringLiteral("first"), journal, [](const BrelvoEvent&) { throw std::runtime_error("boom"); });
    JournalListener second(QStringLiteral("second"), journal);
    bus.addBrelvoEventListener(&first);
    bus.addBrelvoEventListener(&second);

    EXPECT_NO_THROW(bus.fireEvent(QStringLiteral("x"), UIEventType::EXIT));

    EXPECT_EQ(journal, QStringList({"first:EXIT", "second:EXIT"}));
    EXPECT_TRUE(log.containsFragment(QStringLiteral("boom")));
}

// std::bad_alloc is not caught: it reaches the poster and the second listener never sees the
// event.
TEST_F(BusTest, FatalFailureEndsDeliveryAndReachesThePoster) {
    JournalListener first(QStringLiteral("first"), journal, [](const BrelvoEvent&) { throw std::bad_alloc(); });
    JournalListener second(QStringLiteral("second"), journal);
    bus.addBrelvoEventListener(&first);
    bus.addBrelvoEventListener(&second);

    EXPECT_THROW(bus.fireEvent(QStringLiteral("x"), UIEventType::EXIT), std::bad_alloc);
    EXPECT_EQ(journal, QStringList({"first:EXIT"}));
}

// Removing later while remover is being called still lets later receive that event, since delivery
// runs over the list as it stood when fireEvent began; the next event reaches remover only.
TEST_F(BusTest, ListenerRemovedDuringDeliveryStillGetsThatDeliveryOnly) {
    JournalListener later(QStringLiteral("later"), journal);
    JournalListener remover(QStringLiteral("remover"), journal, [&](const BrelvoEvent&) { bus.removeBrelvoEventListener(&later); });
    bus.addBrelvoEventListener(&remover);
    bus.addBrelvoEventListener(&later);

    bus.fireEvent(QStringLiteral("x"), UIEventType::REFRESH_CALENDAR);
    bus.fireEvent(QStringLiteral("x"), UIEventType::CURSOR_WAIT);

    EXPECT_EQ(journal, QStringList({"remover:REFRESH_CALENDAR", "later:REFRESH_CALENDAR", "remover:CURSOR_WAIT"}));
}

TEST_F(BusTest, ListenerAddedDuringDeliveryWaitsForTheNextOne) {
    JournalListener added(QStringLiteral("added"), journal);
    // Guards against registering added a second time when the adder handles SEARCH_CLEAR.
    bool once = false;
    JournalListener adder(QStringLiteral("adder"), journal, [&](const BrelvoEvent&) {
        if (!once) bus.addBrelvoEventListener(&added);
        once = true;
    });
    bus.addBrelvoEventListener(&adder);

    bus.fireEvent(QStringLiteral("x"), UIEventType::SEARCH);
    bus.fireEvent(QStringLiteral("x"), UIEventType::SEARCH_CLEAR);

    // added misses the event during which it was registered and receives the next one.
    EXPECT_EQ(journal, QStringList({"adder:SEARCH", "adder:SEARCH_CLEAR", "added:SEARCH_CLEAR"}));
}

// Registering a twice gives two entries and two deliveries, while a null listener is not counted,
// so the count is 3; removing a then drops its later registration, leaving the order a, b.
TEST_F(BusTest, DoubleRegistrationDeliversTwiceAndRemovalDropsTheLatestOnly) {
    JournalListener a(QStringLiteral("a"), journal), b(QStringLiteral("b"), journal);
    bus.addBrelvoEventListener(&a);
    bus.addBrelvoEventListener(&b);
    bus.addBrelvoEventListener(&a);
    bus.addBrelvoEventListener(nullptr);
    EXPECT_EQ(bus.listenerCount(), 3);

    bus.fireEvent(QStringLiteral("x"), UIEventType::EXIT);
    EXPECT_EQ(journal, QStringList({"a:EXIT", "b:EXIT", "a:EXIT"}));

    journal.clear();
    bus.removeBrelvoEventListener(&a);
    bus.removeBrelvoEventListener(nullptr);
    bus.fireEvent(QStringLiteral("x"), UIEventType::EXIT);
    EXPECT_EQ(journal, QStringList({"a:EXIT", "b:EXIT"}));
}

TEST_F(BusTest, NotificationWithoutListenersIsDropped) {
    // With no listener registered, the event is dropped without an error.
    EXPECT_NO_THROW(bus.fireEvent(QStringLiteral("x"), UIEventType::WORKING_OFFLINE));
}

// Both an empty std::any and one holding nullptr are refused with invalid_argument before any
// listener is called.
TEST_F(BusTest, EmptySourceFailsBeforeAnyDelivery) {
    JournalListener a(QStringLiteral("a"), journal);
    bus.addBrelvoEventListener(&a);
    EXPECT_THROW(bus.fireEvent(std::any(), UIEventType::EXIT), std::invalid_argument);
    EXPECT_THROW(bus.fireEvent(std::any(nullptr), UIEventType::EXIT), std::invalid_argument);
    EXPECT_TRUE(journal.isEmpty());
}

// The Counting listener is registered through shared ownership; remover drops both the bus entry
// and the test's own pointer mid-delivery, yet it still gets its one delivery and is freed only
// after fireEvent ends.
TEST_F(BusTest, SharedListenerRemovedAndReleasedMidDeliveryStaysAliveUntilTheEnd) {
    struct Counting : BrelvoEventListener {
        explicit Counting(int& deliveries) : deliveries(deliveries) {}
        void uiEventOccurred(const BrelvoEvent&) override { ++deliveries; }
        int& deliveries;
    };
    int deliveries = 0;
    auto shared = std::make_shared<Counting>(deliveries);
    std::weak_ptr<Counting> watch = shared;
    JournalListener remover(QStringLiteral("remover"), journal, [&](const BrelvoEvent&) {
        bus.removeBrelvoEventListener(shared.get());
        shared.reset();
    });
    bus.addBrelvoEventListener(&remover);
    bus.addBrelvoEventListener(shared);

    bus.fireEvent(QStringLiteral("x"), UIEventType::EXIT);

    EXPECT_EQ(deliveries, 1);
    EXPECT_TRUE(watch.expired());
}

// Four threads post 500 events each while a fifth adds and removes another listener 200 times;
// counter must see all 4 × 500 = 2000 events.
TEST_F(BusTest, ConcurrentPostingAndRegistrationLosesNoDelivery) {
    struct Counter : BrelvoEventListener {
        void uiEventOccurred(const BrelvoEvent&) override { ++count; }
        std::atomic<int> count{0};
    } counter;
    bus.addBrelvoEventListener(&counter);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) bus.fireEvent(QStringLiteral("x"), UIEventType::CURSOR_DEFAULT);
        });
    }
    threads.emplace_back([&] {
        struct Idle : BrelvoEventListener {
            void uiEventOccurred(const BrelvoEvent&) override {}
        } transient;
        for (int i = 0; i < 200; ++i) {
            bus.addBrelvoEventListener(&transient);
            bus.removeBrelvoEventListener(&transient);
        }
    });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter.count.load(), 2000);
}

// sourceAs<T> gives a pointer only when the source holds a T: a string literal reads back as
// QString and not as Message, and isSource compares the pointer held with the one passed.
TEST(BrelvoEventTest, SourceIsReadBackByType) {
    const BrelvoEvent text("Failed", UIEventType::DISPLAY_MESSAGE_LOG);
    ASSERT_NE(text.sourceAs<QString>(), nullptr);
    EXPECT_EQ(*text.sourceAs<QString>(), QStringLiteral("Failed"));
    EXPECT_EQ(text.sourceAs<Message>(), nullptr);

    const BrelvoEvent message(Message(QStringLiteral("line"), Message::ProductTarget::ALL), UIEventType::DISPLAY_MESSAGE_LOG);
    ASSERT_NE(message.sourceAs<Message>(), nullptr);
    EXPECT_EQ(message.sourceAs<Message>()->getMessage(), QStringLiteral("line"));

    int poster = 0;
    const BrelvoEvent byIdentity(&poster, UIEventType::SYNCHRONIZE);
    int other = 0;
    EXPECT_TRUE(byIdentity.isSource(&poster));
    EXPECT_FALSE(byIdentity.isSource(&other));
}

// ALL and ZOVADIV targets reach this program's log; CALENDAR and HUB_PLUGIN do not.
TEST(MessageTest, OnlyAllAndZovadivTargetsReachThisProgramsLog) {
    const struct {
        Message::ProductTarget target;
        bool shown;
    } cases[] = {
        {Message::ProductTarget::ALL, true},
        {Message::ProductTarget::CALENDAR, false},
        {Message::ProductTarget::ZOVADIV, true},
        {Message::ProductTarget::HUB_PLUGIN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(getName(c.target).toStdString());
        EXPECT_EQ(Message(QStringLiteral("t"), c.target).isForZovadiv(), c.shown);
    }
}

// Samples kinds by ordinal from 0 to 100 and checks each name maps back to the same kind; 101 and
// -1 map to no kind.
TEST(UIEventTypeTest, HasAllKindsInTheirOrder) {
    const struct {
        int ordinal;
        const char* name;
    } cases[] = {
        {0, "REFRESH_CALENDAR_VIEW"},  {37, "SYNCHRONIZE"},          {38, "SYNCHRONIZATION_FINISHED"},
        {52, "BRING_TO_FRONT"},        {67, "DISPLAY_MESSAGE_LOG"},  {81, "DELETE_STARTED"},
        {82, "DELETE_FINISHED"},       {100, "SYNCHRONIZE_DELETION_ALERT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto type = uiEventTypeFromOrdinal(c.ordinal);
        ASSERT_TRUE(type.has_value());
        EXPECT_EQ(getName(*type), QString::fromLatin1(c.name));
        EXPECT_EQ(uiEventTypeFromName(QString::fromLatin1(c.name)), type);
    }
    EXPECT_FALSE(uiEventTypeFromOrdinal(101).has_value());
    EXPECT_FALSE(uiEventTypeFromOrdinal(-1).has_value());
}

} // namespace
