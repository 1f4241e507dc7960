#include "workstation/cli/debug_run.h"

#include <algorithm>
#include <filesystem>

#include "common/files/utf8_path.h"
#include "common/files/writable_folder.h"
#include "common/terminal/command_dispatch.h"
#include "workstation/cli/chip_option.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/debugger/saved_data_csv.h"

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

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// --csv FILE, or a folder that takes the page's name for the time of the
// Pause; without the option nothing is saved (an empty target).
debugger::CsvTarget CsvTargetFor(const std::optional<std::string>& csv) {
  if (!csv) return {};
  const std::filesystem::path chosen = common::files::PathFromUtf8(*csv);
  return [chosen](std::chrono::system_clock::time_point now) {
    return IsFolder(chosen) ? debugger::FreeSavedDataPath(chosen, now) : chosen;
  };
}

// The refusal of the place --csv names, empty when it is fine.
std::string CsvRefusal(const std::optional<std::string>& csv) {
  if (!csv) return {};
  const std::filesystem::path chosen = common::files::PathFromUtf8(*csv);
  const std::string refusal = common::files::CheckWritableFolder(IsFolder(chosen) ? chosen : chosen.parent_path());
  return refusal.empty() ? refusal : "--csv: " + refusal;
}

}  // namespace

void AddRunOptions(CLI::App& command, RunOptions& options) {
  auto* frames = command.add_option("--frames", options.frames, "End the run after N frames")
                     ->check(common::terminal::PositiveNumber());
  command.add_option("--seconds", options.seconds, "End the run after streaming S seconds")
      ->check(common::terminal::PositiveNumber())
      ->excludes(frames);
  command.add_option("--csv", options.csv,
                     "Save the records when the run ends, as a Pause with 保存数据 ticked does: to FILE, or into "
                     "a folder under the time-stamped name");
}

int WithDebugSession(const CommandContext& context, const std::optional<std::string>& csv, const SessionBody& body,
                     SessionRequest request) {
  if (const std::string refusal = CsvRefusal(csv); !refusal.empty()) {
    context.err << refusal << '\n';
    return kBadInput;
  }
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  request.csv_target = CsvTargetFor(csv);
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

int DebugRun::Stream(const RunOptions& options, const CommandContext& context, nlohmann::json& extra) {
  auto& page = this->page();
  const bool save = options.csv.has_value();
  page.SetSaveData(save);
  page.StartOrStop();
  if (page.run_state() == debugger::RunState::kIdle) return kBadInput;  // Y limits of Parameters.ini refused Start

  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> streaming_since;
  PumpWhile([&] {
    const debugger::RunState state = page.run_state();
    if (state == debugger::RunState::kIdle) return false;
    if (state == debugger::RunState::kStreaming && !streaming_since) streaming_since = Clock::now();
    if (options.frames && frames() >= *options.frames) return false;
    return !(options.seconds && streaming_since &&
             Clock::now() - *streaming_since >= std::chrono::duration<double>(*options.seconds));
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
  if (interrupted() && (options.frames || options.seconds)) {
    context.err << "interrupted after " << frames() << " frames\n";
    return kInterrupted;
  }
  if (save && !page.records().empty() && !page.last_saved()) return kBadInput;  // the page said why
  if (save && page.records().empty()) context.err << "no frame was recorded: no CSV file written\n";
  return kSuccess;
}

}  // namespace workstation::cli
