#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/files/utf8_path.h"
#include "common/files/writable_folder.h"
#include "common/terminal/command_dispatch.h"
#include "workstation/cli/chip_option.h"
#include "workstation/cli/command.h"
#include "workstation/cli/command_session.h"
#include "workstation/cli/debug_run.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/debugger/ctk_fields.h"
#include "workstation/debugger/saved_data_csv.h"

namespace workstation::cli {
namespace {

using debugger::CtkPicture;
using debugger::RunFailure;
using debugger::RunState;

struct DebugArguments {
  std::optional<std::int32_t> supply;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::optional<std::string> csv;
  std::optional<int> data_kind;
  std::vector<std::string> assignments;  // ctk-params
};

// Opens the adapter for the chosen chip, connects, runs `body` and reports.
// The programming page's lines of the connect step are diagnostics here: on
// stderr, so that stdout carries only what the command reads off the target.
int WithConnectedAdapter(const CommandContext& context, const SessionBody& body, debugger::CsvTarget csv_target = {}) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  return RunConnected(context, *IC_type, body,
                      {.csv_target = std::move(csv_target), .lines_to_stderr = !context.options.json});
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// --csv FILE, or a folder that takes the page's name for the time of the Pause.
debugger::CsvTarget CsvTargetFor(const std::optional<std::string>& csv) {
  if (!csv) return {};  // nothing is saved
  const std::filesystem::path chosen = common::files::PathFromUtf8(*csv);
  return [chosen](std::chrono::system_clock::time_point now) {
    return IsFolder(chosen) ? debugger::FreeSavedDataPath(chosen, now) : chosen;
  };
}

// A run's records are worth more than the run: where they go is checked
// before the adapter is touched.
std::string CsvRefusal(const std::optional<std::string>& csv) {
  if (!csv) return {};
  const std::filesystem::path chosen = common::files::PathFromUtf8(*csv);
  const std::string refusal = common::files::CheckWritableFolder(IsFolder(chosen) ? chosen : chosen.parent_path());
  return refusal.empty() ? refusal : "--csv: " + refusal;
}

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

// Streams until the frame count or the time is reached, Ctrl-C, or the run
// ends by itself (a failed handshake, a time-out).
int Stream(const DebugArguments& arguments, const CommandContext& context, CommandSession& session,
           nlohmann::json& extra) {
  DebugRun run(session);
  auto& page = run.page();
  if (arguments.supply) page.SetSupply(*arguments.supply);
  if (arguments.data_kind) page.SetDataKind(static_cast<std::uint8_t>(*arguments.data_kind));
  page.SetSaveData(arguments.csv.has_value());

  page.StartOrStop();
  if (page.run_state() == debugger::RunState::kIdle) return kBadInput;  // Y limits of Parameters.ini refused Start

  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> streaming_since;
  run.PumpWhile([&] {
    const debugger::RunState state = page.run_state();
    if (state == debugger::RunState::kIdle) return false;
    if (state == debugger::RunState::kStreaming && !streaming_since) streaming_since = Clock::now();
    if (arguments.frames && run.frames() >= *arguments.frames) return false;
    return !(arguments.seconds && streaming_since &&
             Clock::now() - *streaming_since >= std::chrono::duration<double>(*arguments.seconds));
  });
  const auto& controls = page.controls();
  extra["channels"] = controls.channels;
  extra["link"] = controls.link_label;
  extra["rate"] = controls.link_rate;
  run.EndRun();

  extra["frames"] = run.frames();
  extra["records"] = page.records().size();
  extra["csv"] = page.last_saved() ? common::files::Utf8Of(*page.last_saved()) : "";
  extra["status"] = controls.status_text;
  if (page.failure() == debugger::RunFailure::kFrameErrors) {
    context.err << "no frame passed its check for " << context.options.answer_wait_ms * 3 << " ms: run ended ("
                << controls.status_text << ")\n";
  }
  if (const int failed = ExitCodeOf(page.failure()); failed != kSuccess) return failed;
  // Without a count or a time, Ctrl-C is how a run ends; with one, it cut the run short.
  if (run.interrupted() && (arguments.frames || arguments.seconds)) {
    context.err << "interrupted after " << run.frames() << " frames\n";
    return kInterrupted;
  }
  if (arguments.csv && !page.records().empty() && !page.last_saved()) return kBadInput;  // the page said why
  if (arguments.csv && page.records().empty()) context.err << "no frame was recorded: no CSV file written\n";
  return kSuccess;
}

// Downloads the parameter set; a download the target takes starts a run,
// as on the page, which is ended at once.
int DownloadCtkParameters(const debugger::CtkParameters& ctk, const CommandContext& context, CommandSession& session,
                          nlohmann::json& extra) {
  DebugRun run(session);
  auto& page = run.page();
  run.ctk() = ctk;
  const std::string saved = page.ModifyCtkParameters();
  run.PumpWhile([&] {
    return page.controls().ctk_picture == debugger::CtkPicture::kHidden &&
           page.failure() != debugger::RunFailure::kTimedOut;
  });
  const bool taken = page.controls().ctk_picture == debugger::CtkPicture::kOk;
  run.EndRun();
  extra["accepted"] = taken;
  if (!saved.empty()) {
    context.err << saved << '\n';
    return kBadInput;
  }
  if (page.failure() == debugger::RunFailure::kTimedOut ||
      page.controls().ctk_picture == debugger::CtkPicture::kHidden) {
    return kNoAdapter;
  }
  if (!context.options.json) context.out << (taken ? "OK" : "NG") << '\n';
  return taken ? kSuccess : kRefused;
}

int CtkParams(const DebugArguments& arguments, const CommandContext& context) {
  debugger::CtkParameters ctk;
  for (const std::string& assignment : arguments.assignments) {
    const auto equals = assignment.find('=');
    const std::string refusal =
        equals == std::string::npos
            ? "expected NAME=VALUE, not '" + assignment + "'"
            : debugger::AssignCtkValue(ctk, assignment.substr(0, equals), assignment.substr(equals + 1));
    if (!refusal.empty()) {
      context.err << refusal << '\n';
      return kBadInput;
    }
  }
  return WithConnectedAdapter(context, [&](CommandSession& session, nlohmann::json& extra) {
    return DownloadCtkParameters(ctk, context, session, extra);
  });
}

}  // namespace

void AddDebugCommands(CLI::App& app, Commands& commands) {
  auto arguments = std::make_shared<DebugArguments>();

  CLI::App* debug = app.add_subcommand(
      "debug", "Run the debug page: power the target, open its link, stream touch frames; Ctrl-C ends the run");
  debug
      ->add_option("--supply", arguments->supply,
                   "Target supply: 3v or 5v from the adapter, or ext (default: BebugParameters/m_vcc)")
      ->transform(CLI::CheckedTransformer(std::map<std::string, std::int32_t>{{"3v", 0}, {"5v", 1}, {"ext", 2}}))
      ->option_text("3v|5v|ext");
  auto* frames = debug->add_option("--frames", arguments->frames, "End the run after N frames")
                     ->check(common::terminal::PositiveNumber());
  debug->add_option("--seconds", arguments->seconds, "End the run after streaming S seconds")
      ->check(common::terminal::PositiveNumber())
      ->excludes(frames);
  debug->add_option("--csv", arguments->csv,
                    "Save the records when the run ends, as a Pause with 保存数据 ticked does: to FILE, or into "
                    "a folder under the time-stamped name");
  debug
      ->add_option("--data-kind", arguments->data_kind,
                   "What a frame's line lists: baseline, rawdata or differ (default: BebugParameters/m_data_type)")
      ->transform(CLI::CheckedTransformer(std::map<std::string, int>{{"baseline", 0}, {"rawdata", 1}, {"differ", 2}}))
      ->option_text("baseline|rawdata|differ");
  commands.push_back({debug, [arguments](const CommandContext& context) {
                        if (const std::string refusal = CsvRefusal(arguments->csv); !refusal.empty()) {
                          context.err << refusal << '\n';
                          return static_cast<int>(kBadInput);
                        }
                        return WithConnectedAdapter(
                            context,
                            [&](CommandSession& session, nlohmann::json& extra) {
                              return Stream(*arguments, context, session, extra);
                            },
                            CsvTargetFor(arguments->csv));
                      }});

  CLI::App* ctk = app.add_subcommand(
      "ctk-params", "Download the CTK parameter set to the target (every unnamed setting 0) and save it");
  ctk->add_option("NAME=VALUE", arguments->assignments,
                  "A setting by its CTKParameters key: an entry's text or value, a decimal number, or hexadecimal "
                  "digits for Set_SNopen and ADC_OPEN; CTK_THRESHOLD[0..31] take 0-255");
  commands.push_back({ctk, [arguments](const CommandContext& context) { return CtkParams(*arguments, context); }});
}

}  // namespace workstation::cli
