/*
 * Registers the debug and ctk-params subcommands, which share one DebugArguments object that CLI11
 * fills while parsing. Each command's callback passes a body to WithDebugSession, which checks the
 * CSV place, opens the connected session and runs Stream or DownloadCtkParameters inside it. The
 * ctk-params command checks every NAME=VALUE assignment before any adapter is opened. Both bodies
 * drive the debug page through a DebugRun and write their results into the extra JSON report.
 */
#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/terminal/command_dispatch.h"
#include "workstation/cli/command.h"
#include "workstation/cli/command_session.h"
#include "workstation/cli/debug_run.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/debugger/ctk_fields.h"

namespace workstation::cli {
namespace {

using debugger::CtkPicture;
using debugger::RunFailure;
using debugger::RunState;

// Unset optionals leave the page's own settings in force.
struct DebugArguments {
  std::optional<std::int32_t> supply;
  RunOptions run;
  std::optional<int> data_kind;
  std::vector<std::string> assignments;  // ctk-params
};

// Streams until the frame count or the time is reached, Ctrl-C, or the run
// ends by itself (a failed handshake, a time-out).
int Stream(const DebugArguments& arguments, const CommandContext& context, CommandSession& session,
           nlohmann::json& extra) {
  DebugRun run(session);
  auto& page = run.page();
  // Supply and data kind go to the page before Stream starts the run, so the run uses them.
  if (arguments.supply) page.SetSupply(*arguments.supply);
  if (arguments.data_kind) page.SetDataKind(static_cast<std::uint8_t>(*arguments.data_kind));
  return run.Stream(arguments.run, context, extra);
}

// Downloads the parameter set; a download the target takes starts a run,
// as on the page, which is ended at once.
int DownloadCtkParameters(const debugger::CtkParameters& ctk, const CommandContext& context, CommandSession& session,
                          nlohmann::json& extra) {
  DebugRun run(session);
  auto& page = run.page();
  run.ctk() = ctk;
  // The returned text is reported only after the run has ended; when it is not empty the command
  // prints it and ends with kBadInput.
  const std::string saved = page.ModifyCtkParameters();
  // The loop pumps until the target's answer shows as a picture other than kHidden, or the page
  // times out, or Ctrl-C.
  run.PumpWhile([&] {
    return page.controls().ctk_picture == debugger::CtkPicture::kHidden &&
           page.failure() != debugger::RunFailure::kTimedOut;
  });
  // Read before EndRun, which may change the page's controls.
  const bool taken = page.controls().ctk_picture == debugger::CtkPicture::kOk;
  run.EndRun();
  extra["accepted"] = taken;
  if (!saved.empty()) {
    context.err << saved << '\n';
    return kBadInput;
  }
  // Still hidden, or timed out, means no answer came, which is treated like a missing adapter.
  if (page.failure() == debugger::RunFailure::kTimedOut ||
      page.controls().ctk_picture == debugger::CtkPicture::kHidden) {
    return kNoAdapter;
  }
  if (!context.options.json) context.out << (taken ? "OK" : "NG") << '\n';
  // NG gives kRefused; with --json only the accepted field carries the verdict.
  return taken ? kSuccess : kRefused;
}

int CtkParams(const DebugArguments& arguments, const CommandContext& context) {
  debugger::CtkParameters ctk;
  for (const std::string& assignment : arguments.assignments) {
    // The split is at the first '=', so "A=B=C" gives the name A and the value "B=C".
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
  // No --csv path is passed, so WithDebugSession skips the CSV check and saves nothing.
  return WithDebugSession(context, std::nullopt, [&](CommandSession& session, nlohmann::json& extra) {
    return DownloadCtkParameters(ctk, context, session, extra);
  });
}

}  // namespace

void AddDebugCommands(CLI::App& app, Commands& commands) {
  // Shared, because both callbacks keep the arguments alive after this function returns, and CLI11
  // writes the parsed values into them.
  auto arguments = std::make_shared<DebugArguments>();

  CLI::App* debug = app.add_subcommand(
      "debug", "Run the debug page: power the target, open its link, stream touch frames; Ctrl-C ends the run");
  debug
      ->add_option("--supply", arguments->supply,
                   "Target supply: 3v or 5v from the adapter, or ext (default: BebugParameters/m_vcc)")
      ->transform(CLI::CheckedTransformer(std::map<std::string, std::int32_t>{{"3v", 0}, {"5v", 1}, {"ext", 2}}))
      ->option_text("3v|5v|ext");
  AddRunOptions(*debug, arguments->run);
  debug
      ->add_option("--data-kind", arguments->data_kind,
                   "What a frame's line lists: baseline, rawdata or differ (default: BebugParameters/m_data_type)")
      ->transform(CLI::CheckedTransformer(std::map<std::string, int>{{"baseline", 0}, {"rawdata", 1}, {"differ", 2}}))
      ->option_text("baseline|rawdata|differ");
  // The callback captures the shared pointer by value, and its run options supply the --csv place
  // for the session.
  commands.push_back({debug, [arguments](const CommandContext& context) {
                        return WithDebugSession(context, arguments->run.csv,
                                                [&](CommandSession& session, nlohmann::json& extra) {
                                                  return Stream(*arguments, context, session, extra);
                                                });
                      }});

  CLI::App* ctk = app.add_subcommand(
      "ctk-params", "Download the CTK parameter set to the target (every unnamed setting 0) and save it");
  ctk->add_option("NAME=VALUE", arguments->assignments,
                  "A setting by its CTKParameters key: an entry's text or value, a decimal number, or hexadecimal "
                  "digits for Set_SNopen and ADC_OPEN; CTK_THRESHOLD[0..31] take 0-255");
  commands.push_back({ctk, [arguments](const CommandContext& context) { return CtkParams(*arguments, context); }});
}

}  // namespace workstation::cli
