#pragma once

#include <chrono>
#include <cstdint>

#include "sim/sim_options.h"

namespace sim {

using SimClock = std::chrono::steady_clock;

// When the answer to a report that arrived at `arrival` leaves the device:
// at the first USB frame boundary strictly after the arrival (frames counted
// from `connected`), then `latency.fixed_us` and `extra_us` later.
[[nodiscard]] SimClock::time_point AnswerTime(SimClock::time_point arrival, SimClock::time_point connected,
                                              const Latency& latency, std::uint32_t extra_us);

}  // namespace sim
