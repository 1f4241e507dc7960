#include "workstation/cli/debug_run.h"

#include <algorithm>

#include "workstation/cli/chip_option.h"
#include "workstation/debugger/debug_pump.h"

namespace workstation::cli {
namespace {

using debugger::RunState;

// How often the loop looks at Ctrl-C and the clock when nothing arrives.
constexpr auto kPoll = std::chrono::milliseconds(50);

FrameOutput OutputFor(const CommandContext& context) {
  if (context.options.json) return FrameOutput::kJsonLines;
  return context.out_is_terminal ? FrameOutput::kLiveTable : FrameOutput::kLines;
}

debugger::DebugOptions OptionsFor(const CommandContext& context, debugger::CsvTarget csv_target) {
  debugger::DebugOptions options;
  // As with the programming commands: three answer times of silence are a lost adapter.
  options.timings.watchdog = std::chrono::milliseconds(3 * context.options.answer_wait_ms);
  if (csv_target) options.csv_target = std::move(csv_target);
  return options;
}

}  // namespace

DebugRun::DebugRun(const CommandContext& context, ProgrammingSession& session, debugger::CsvTarget csv_target)
    : session_(session),
      parameters_(ParametersPath(context.options)),
      view_(context.out, session.view(), OutputFor(context)),
      page_(session.link(), state_, parameters_, ctk_, view_, OptionsFor(context, std::move(csv_target))) {
  state_.IC_type = session.IC_type();
  state_.language = context.options.language;
  view_.Watch(page_);
}

void DebugRun::PumpOnce() {
  std::chrono::milliseconds wait = kPoll;
  if (const auto deadline = view_.NextDeadline()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - DebugTerminalView::Clock::now());
    wait = std::clamp(left, std::chrono::milliseconds(0), wait);
  }
  if (debugger::PumpDebugStatus(session_.sink(), page_, view_, wait) == link::DS_FRAME_OK) ++frames_;
  while (const auto timer = view_.TakeDueTimer(DebugTerminalView::Clock::now())) page_.OnTimer(*timer);
}

void DebugRun::PumpWhile(const std::function<bool()>& going) {
  while (!interrupted() && going()) PumpOnce();
}

void DebugRun::EndRun() {
  view_.Finish();  // with the run's link values, which Stop clears
  const debugger::RunState state = page_.run_state();
  if (state == debugger::RunState::kStarting || state == debugger::RunState::kStreaming) page_.PauseOrContinue();
  if (page_.run_state() == debugger::RunState::kPaused) page_.StartOrStop();
}

}  // namespace workstation::cli
