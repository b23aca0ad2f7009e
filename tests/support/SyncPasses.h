#pragma once

namespace brelvo::test {

// Whole synchronisation passes of the engine over the store of a StoreFixture (declare it
// after the store): the window reaches 30 days back and 60 ahead, the schedule is hourly.
// A test may still install stores of its own after construction.
class SyncPasses {
public:
    SyncPasses();
    ~SyncPasses();
    SyncPasses(const SyncPasses&) = delete;
    SyncPasses& operator=(const SyncPasses&) = delete;

    // One pass over every connector, started as the scheduler starts it; returns once it ended.
    void run();
};

} // namespace brelvo::test
