/*
 * Checks AbstractSynchronizer through a subclass whose synchronize round counts itself, can throw,
 * and can block on a condition variable until released. Each test registers a factory under a name
 * and fetches the shared instance with getInstance. TearDown calls resetForTesting so names and
 * instances do not carry over into the next test. Where a background thread must catch up, tests
 * poll with waitUntil instead of relying on one fixed sleep.
 */
#include "core/synchronize/AbstractSynchronizer.h"
#include "support/LogCapture.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <stdexcept>

using namespace brelvo;

namespace {

// A service whose rounds count, may fail, and may be held until released.
class CountingService : public AbstractSynchronizer {
public:
    CountingService(const QString& name, qint64 frequency) : AbstractSynchronizer(name, frequency) {}
    // release must come before terminate: a round blocked in synchronize would otherwise keep
    // waiting while the object is torn down.
    ~CountingService() override {
        release();
        terminate();
    }
    // held is cleared under the mutex before notify_all, so a waiter cannot test the predicate,
    // see held still true and then miss the wake-up.
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            held = false;
        }
        gate.notify_all();
    }
    // Incremented before the round waits on the gate, so a held round is already counted while it
    // is blocked.
    std::atomic<int> rounds{0};
    std::atomic<bool> failEveryRound{false};
    std::mutex mutex;
    std::condition_variable gate;
    bool held = false;

protected:
    // A round counts itself, blocks while held is true, and only then throws if failEveryRound is
    // set, so a held failing round fails after release.
    void synchronize() override {
        ++rounds;
        std::unique_lock<std::mutex> lock(mutex);
        gate.wait(lock, [this] { return !held; });
        if (failEveryRound) throw std::runtime_error("round failed");
    }
};

// Polls every 5 ms until the condition holds or the deadline passes; false means timeout, so the
// default 3000 ms allows about 600 checks.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

class AbstractSynchronizerTest : public ::testing::Test {
protected:
    void TearDown() override { AbstractSynchronizer::resetForTesting(); }

    // The factory captures name and frequency, and getInstance creates the object from it; the
    // static_pointer_cast relies on that factory returning a CountingService.
    std::shared_ptr<CountingService> make(const char* name, qint64 frequency) {
        const QString id = QString::fromLatin1(name);
        AbstractSynchronizer::registerFactory(id, [id, frequency] { return std::make_shared<CountingService>(id, frequency); });
        return std::static_pointer_cast<CountingService>(AbstractSynchronizer::getInstance(id));
    }
};

TEST_F(AbstractSynchronizerTest, OneInstancePerNameAndUnknownNamesFail) {
    auto first = make("test.one", 1000);
    EXPECT_EQ(AbstractSynchronizer::getInstance(QStringLiteral("test.one")), first);
    EXPECT_THROW(AbstractSynchronizer::getInstance(QStringLiteral("test.unknown")), std::runtime_error);
    AbstractSynchronizer::registerFactory(QStringLiteral("test.broken"), []() -> std::shared_ptr<AbstractSynchronizer> {
        throw std::runtime_error("no memory for it");
    });
    try {
        AbstractSynchronizer::getInstance(QStringLiteral("test.broken"));
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no memory for it"), std::string::npos);
    }
    // A frequency of -5 is read back as 0.
    EXPECT_EQ(make("test.negative", -5)->getFrequency(), 0);
}

TEST_F(AbstractSynchronizerTest, StartRunsFirstRoundAtOnceAndWakesForMore) {
    auto service = make("test.hourly", 3600000);
    EXPECT_FALSE(service->isKeepRunning());
    service->start(); // returns once the first round has begun
    EXPECT_TRUE(service->isKeepRunning());
    ASSERT_TRUE(service->blockUntilFinish(3000));
    EXPECT_EQ(service->rounds.load(), 1);
    // With a one-hour frequency, no second round can start within these 100 ms unless start wakes
    // the thread.
    QThread::msleep(100);
    EXPECT_EQ(service->rounds.load(), 1) << "the next round waits for the pause";

    service->start(); // wakes the waiting thread
    EXPECT_TRUE(waitUntil([&] { return service->rounds.load() == 2; }));
    ASSERT_TRUE(service->blockUntilFinish(3000));
}

TEST_F(AbstractSynchronizerTest, StopAfterNextDoesNotWakeAndEndedServiceCannotStart) {
    auto service = make("test.stop", 3600000);
    service->start();
    ASSERT_TRUE(service->blockUntilFinish(3000));
    service->stopAfterNext();
    EXPECT_FALSE(service->isKeepRunning());
    QThread::msleep(100);
    EXPECT_EQ(service->rounds.load(), 1);

    service->start(); // wakes it: the pause ends and, told to stop, the thread ends without a round
    QThread::msleep(100);
    EXPECT_EQ(service->rounds.load(), 1);
    // Ending the thread happens asynchronously, so the test polls until start throws logic_error
    // instead of testing it once.
    EXPECT_TRUE(waitUntil([&] {
        try {
            service->start();
            return false;
        } catch (const std::logic_error&) {
            return true;
        }
    }));
}

TEST_F(AbstractSynchronizerTest, FailingRoundIsLoggedAndTheNextFollows) {
    test::LogCapture log;
    // A 10 ms frequency lets three failing rounds follow each other quickly; a thrown round does
    // not end the loop.
    auto service = make("test.failing", 10);
    service->failEveryRound = true;
    service->start();
    EXPECT_TRUE(waitUntil([&] { return service->rounds.load() >= 3; }));
    EXPECT_TRUE(log.containsFragment(QStringLiteral("round failed")));
}

TEST_F(AbstractSynchronizerTest, BlockUntilFinishIsBounded) {
    auto service = make("test.held", 3600000);
    service->held = true;
    service->start();
    EXPECT_TRUE(service->isRunning());
    // The held round is still inside synchronize after 100 ms, so the bounded wait gives up and
    // returns false.
    EXPECT_FALSE(service->blockUntilFinish(100));
    service->release();
    EXPECT_TRUE(service->blockUntilFinish(3000));
    EXPECT_FALSE(service->isRunning());
}

TEST_F(AbstractSynchronizerTest, StopAllWaitsOnlyForRunningRounds) {
    auto idle = make("test.idle", 3600000);
    auto busy = make("test.busy", 3600000);
    idle->start();
    ASSERT_TRUE(idle->blockUntilFinish(3000));
    busy->held = true;
    busy->start();
    // stopAll returns false when a round outlasts its timeout, yet it has already cleared
    // keepRunning on every service, as the two checks below show.
    EXPECT_FALSE(AbstractSynchronizer::stopAll(100)) << "a held round is still running";
    EXPECT_FALSE(idle->isKeepRunning());
    EXPECT_FALSE(busy->isKeepRunning());
    busy->release();
    EXPECT_TRUE(AbstractSynchronizer::stopAll(3000));
    // After stopAll, no new round begins: busy finishes its one held round and the count stays at
    // 1.
    EXPECT_EQ(busy->rounds.load(), 1);
}

} // namespace
