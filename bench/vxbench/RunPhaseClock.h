#pragma once
// The clock of the export's phases: set as an exporter's run phase hook (Hook), it notes when the
// run reaches each boundary.

#include "run/RunPhaseHook.h"

#include <array>
#include <chrono>
#include <optional>

namespace vx::bench {

using BenchClock = std::chrono::steady_clock;

class RunPhaseClock {
public:
    RunPhaseClock() = default;
    RunPhaseClock(const RunPhaseClock&) = delete;
    RunPhaseClock& operator=(const RunPhaseClock&) = delete;

    // When the last run reached phase; empty when it did not (or no run started).
    std::optional<BenchClock::time_point> At(RunPhase phase) const;
    // The hook that marks this clock; valid while the clock lives.
    RunPhaseHook Hook() { return RunPhaseHook {&RunPhaseClock::Mark, this}; }

private:
    // The hook: notes the time of phase; Started forgets the earlier run's marks.
    static void Mark(void* context, RunPhase phase);

    std::array<std::optional<BenchClock::time_point>, kRunPhaseCount> marks_ {};
};

} // namespace vx::bench
