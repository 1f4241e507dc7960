#include "workstation/cli/debug_run.h"

#include <algorithm>

namespace workstation::cli {
namespace {

// How often the loop looks at Ctrl-C and the clock when nothing arrives.
constexpr auto kPoll = std::chrono::milliseconds(50);

}  // namespace

void DebugRun::PumpOnce() {
  auto& view = session_.debug_view();
  std::chrono::milliseconds wait = kPoll;
  if (const auto deadline = view.NextDeadline()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - DebugTerminalView::Clock::now());
    wait = std::clamp(left, std::chrono::milliseconds(0), wait);
  }
  const auto event = session_.workstation().HandleNext(session_.queue(), wait);
  if (event) {
    const auto* status = std::get_if<link::DebugStatus>(&*event);
    if (status != nullptr && status->code == link::DS_FRAME_OK) ++frames_;
  }
  while (const auto timer = view.TakeDueTimer(DebugTerminalView::Clock::now())) page().OnTimer(*timer);
}

void DebugRun::PumpWhile(const std::function<bool()>& going) {
  while (!interrupted() && going()) PumpOnce();
}

void DebugRun::EndRun() {
  session_.debug_view().Finish();  // with the run's link values, which Stop clears
  // Nobody switches tabs on a terminal: the stop follows the pause at once,
  // and frames still on their way are not shown.
  if (page().EndRun()) page().OnTimer(debugger::DebugTimer::kStopAfterPause);
}

}  // namespace workstation::cli
