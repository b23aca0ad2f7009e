// What one notification costs the poster: delivery over 1, 10 and 50 listeners, and
// the same while another thread keeps registering and removing a listener.
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace brelvo;

// Listener whose only work is passing the event's type to DoNotOptimize, so the time measured is
// the bus's delivery and not listener work.
struct Counter : BrelvoEventListener {
    void uiEventOccurred(const BrelvoEvent& event) override { benchmark::DoNotOptimize(event.type); }
};

void delivery(benchmark::State& state, bool churn) {
    BrelvoEventHandler::resetForTesting();
    BrelvoEventHandler& bus = BrelvoEventHandler::getInstance();
    // range(0) is the listener count (1, 10 or 50); the vector is not resized after registration,
    // so the addresses handed to the bus stay valid until the reset at the end.
    std::vector<Counter> listeners(static_cast<size_t>(state.range(0)));
    for (auto& l : listeners) bus.addBrelvoEventListener(&l);
    std::atomic<bool> stop{false};
    std::thread churner;
    if (churn) {
        churner = std::thread([&] {
            Counter transient;
            while (!stop.load()) {
                bus.addBrelvoEventListener(&transient);
                bus.removeBrelvoEventListener(&transient);
            }
        });
    }
    const BrelvoEvent event(QStringLiteral("bench"), UIEventType::CURSOR_DEFAULT);
    for (auto _ : state) bus.fireEvent(event);
    // The churner is stopped and joined before the final reset, so it cannot register its listener
    // again on the reset bus, and its stack listener outlives every add and remove.
    stop = true;
    if (churner.joinable()) churner.join();
    BrelvoEventHandler::resetForTesting();
}

BENCHMARK_CAPTURE(delivery, quiet, false)->Arg(1)->Arg(10)->Arg(50);
BENCHMARK_CAPTURE(delivery, withRegistrationChurn, true)->Arg(10);

} // namespace

BENCHMARK_MAIN();
