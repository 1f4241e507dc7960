#include "workstation/cli/debug_run.h"

#include <algorithm>

#include "common/files/utf8_path.h"
#include "workstation/cli/chip_option.h"
#include "workstation/cli/orvik_cli.h"

namespace workstation::cli {
namespace {

// How often the loop looks at Ctrl-C and the clock when nothing arrives.
constexpr auto kPoll = std::chrono::milliseconds(50);

int ExitCodeOf(debugger::RunFailure failure) {
  switch (failure) {
    case debugger::RunFailure::kRefused:
    case debugger::RunFailure::kFrameErrors:
      return kRefused;
    case debugger::RunFailure::kTimedOut:
      return kNoAdapter;
    case debugger::RunFailure::kNone:
      break;
  }
  return kSuccess;
}

}  // namespace

int WithDebugSession(const CommandContext& context, const SessionBody& body, SessionRequest request) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  request.lines_to_stderr = !context.options.json;
  return RunConnected(context, *IC_type, body, std::move(request));
}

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

int DebugRun::Stream(const RunPlan& plan, const CommandContext& context, nlohmann::json& extra) {
  auto& page = this->page();
  page.SetSaveData(plan.save_records);
  page.StartOrStop();
  if (page.run_state() == debugger::RunState::kIdle) return kBadInput;  // Y limits of Parameters.ini refused Start

  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> streaming_since;
  PumpWhile([&] {
    const debugger::RunState state = page.run_state();
    if (state == debugger::RunState::kIdle) return false;
    if (state == debugger::RunState::kStreaming && !streaming_since) streaming_since = Clock::now();
    if (plan.frames && frames() >= *plan.frames) return false;
    return !(plan.seconds && streaming_since &&
             Clock::now() - *streaming_since >= std::chrono::duration<double>(*plan.seconds));
  });
  const auto& controls = page.controls();
  extra["channels"] = controls.channels;
  extra["link"] = controls.link_label;
  extra["rate"] = controls.link_rate;
  EndRun();

  extra["frames"] = frames();
  extra["records"] = page.records().size();
  extra["csv"] = page.last_saved() ? common::files::Utf8Of(*page.last_saved()) : "";
  extra["status"] = controls.status_text;
  if (page.failure() == debugger::RunFailure::kFrameErrors) {
    context.err << "no frame passed its check for " << context.options.answer_wait_ms * 3 << " ms: run ended ("
                << controls.status_text << ")\n";
  }
  if (const int failed = ExitCodeOf(page.failure()); failed != kSuccess) return failed;
  // Without a count or a time, Ctrl-C is how a run ends; with one, it cut the run short.
  if (interrupted() && (plan.frames || plan.seconds)) {
    context.err << "interrupted after " << frames() << " frames\n";
    return kInterrupted;
  }
  if (plan.save_records && !page.records().empty() && !page.last_saved()) return kBadInput;  // the page said why
  if (plan.save_records && page.records().empty()) context.err << "no frame was recorded: no CSV file written\n";
  return kSuccess;
}

}  // namespace workstation::cli
