#pragma once

#include <chrono>
#include <functional>

namespace common::gui {

// Runs the event loop, as a window's own does, until `done` holds or `cap`
// has passed; false at the cap. Programs that drive a window without a user
// (benchmarks, the screenshot program) wait with this: a loop that polled
// without waiting would take the CPU from the link's threads.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds cap);

}  // namespace common::gui
