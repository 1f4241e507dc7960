/*
 * Adds "touch check" and "touch stats", which judge each channel's touch figures against limits.
 * Both take limits from Parameters.ini and let command-line options override them, and both pick
 * channels with --channels. check records a live debug run through a debug session. stats reads
 * saved recordings without an adapter. Each judged frame range goes to JudgeRecords, and Print
 * writes the table or JSON lines plus the failure reasons, and returns the exit code of the
 * verdict. Parsing fills one shared TouchArguments, which the chosen subcommand's callback then
 * reads.
 */
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/files/utf8_path.h"
#include "common/ini/private_profile.h"
#include "common/terminal/command_dispatch.h"
#include "workstation/cli/channel_list.h"
#include "workstation/cli/chip_option.h"
#include "workstation/cli/command.h"
#include "workstation/cli/command_session.h"
#include "workstation/cli/debug_run.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/cli/touch_printer.h"
#include "workstation/touch/chip_touch.h"
#include "workstation/touch/recording.h"
#include "workstation/touch/touch_definitions.h"
#include "workstation/touch/touch_statistics.h"

namespace workstation::cli {
namespace {

// Options left off the command line stay empty, so SettingsFor keeps the file's value for them.
struct TouchArguments {
  RunOptions run;                  // check
  std::optional<int> last_frames;  // stats
  std::optional<double> min_snr;
  std::optional<double> max_noise;
  std::optional<std::int32_t> detection_level;
  std::optional<std::string> channels;
  std::vector<std::string> files;  // stats
};

// The settings of Parameters.ini, with what the command line says instead.
touch::TouchSettings SettingsFor(const TouchArguments& arguments, const common::ini::PrivateProfile& parameters) {
  // Only the options that were given replace file values: --min-snr 8 replaces limits.min_snr, and
  // max_noise keeps what the file says.
  touch::TouchSettings settings = touch::ReadTouchSettings(parameters);
  if (arguments.min_snr) settings.limits.min_snr = *arguments.min_snr;
  if (arguments.max_noise) settings.limits.max_noise = *arguments.max_noise;
  if (arguments.detection_level) settings.detection_level = *arguments.detection_level;
  return settings;
}

// The channels --channels names (parsed when the options were), all of a run's without it.
std::optional<std::vector<int>> ChannelsToJudge(const TouchArguments& arguments, int run_channels,
                                                const CommandContext& context) {
  // Without --channels, every channel the run recorded is judged.
  if (!arguments.channels) return touch::AllChannels(run_channels);
  std::string error;
  auto channels = ParseChannelList(*arguments.channels, error);
  // Only the last parsed channel is compared with the run's count: "0-3,7" on a run of 6 channels
  // is rejected because 7 >= 6.
  if (channels && !channels->empty() && channels->back() >= run_channels) {
    context.err << "--channels: channel " << channels->back() << " is not one of the run's " << run_channels
                << " channels\n";
    return std::nullopt;
  }
  // ChannelListCheck already accepted this text when the options were parsed, so `error` is not
  // printed here.
  return channels;
}

// The report on stdout (a table, or an object per channel with --json), and
// why channels did not pass on stderr. The exit code of the verdict.
int Print(const touch::TouchReport& report, const CommandContext& context, const std::string* file) {
  if (context.options.json) {
    for (const touch::ChannelFigures& figures : report.channels) {
      nlohmann::json line = TouchChannelJson(report, figures);
      // With stats, each JSON line names the file it was judged from.
      if (file != nullptr) line["file"] = *file;
      context.out << line.dump() << '\n';
    }
  } else {
    if (file != nullptr) context.out << *file << ":\n";
    PrintTouchTable(context.out, report);
  }
  // Failures always go to err, even with --json; with no file, the source prefix is empty.
  PrintTouchFailures(context.err, report, file != nullptr ? *file : std::string());
  // Only a passing verdict gives success; every other verdict gives kRefused.
  return report.verdict() == touch::Verdict::kPass ? kSuccess : kRefused;
}

int Check(const TouchArguments& arguments, const CommandContext& context, CommandSession& session,
          nlohmann::json& extra) {
  const touch::TouchSettings settings = SettingsFor(arguments, session.workstation().parameters());
  RunOptions length = arguments.run;
  // Without --frames or --seconds, the run lasts settings.window_frames frames.
  if (!length.frames && !length.seconds) length.frames = static_cast<int>(settings.window_frames);
  DebugRun run(session);
  context.err << "touch each channel in turn while the run lasts\n";
  // A failed run returns its own code, and nothing is judged.
  if (const int code = run.Stream(length, context, extra); code != kSuccess) return code;

  const auto& records = run.page().records();
  if (records.empty()) {
    context.err << "no frame was recorded: nothing to judge\n";
    return kRefused;
  }
  const auto channels = ChannelsToJudge(arguments, records.channels(), context);
  if (!channels) return kBadInput;
  const touch::TouchReport report =
      touch::JudgeRecords(records, 0, records.size(), touch::TouchedByOf(session.IC_type()), settings, *channels);
  // The verdict is also added to the --json session report through `extra`.
  extra["verdict"] = touch::VerdictText(report.verdict());
  return Print(report, context, nullptr);
}

int Stats(const TouchArguments& arguments, const CommandContext& context) {
  const common::ini::PrivateProfile parameters(ParametersPath(context.options));
  const touch::TouchSettings settings = SettingsFor(arguments, parameters);
  bool all_passed = true;
  for (const std::string& file : arguments.files) {
    std::string error;
    const auto recording = touch::ReadRecording(common::files::PathFromUtf8(file), error);
    if (!recording) {
      context.err << error << '\n';
      // The first unreadable file ends the command; reports already printed for earlier files stay
      // on stdout.
      return kBadInput;
    }
    const auto channels = ChannelsToJudge(arguments, recording->records.channels(), context);
    if (!channels) return kBadInput;
    const std::size_t end = recording->records.size();
    // Judges the last N frames, clamped to the recording. With 1000 frames, --frames 200 gives
    // first = 800, and --frames 5000 gives first = 0.
    const std::size_t first = arguments.last_frames ? end - std::min<std::size_t>(end, *arguments.last_frames) : 0;
    const touch::TouchReport report =
        touch::JudgeRecords(recording->records, first, end, recording->touched_by(), settings, *channels);
    // Print comes before && all_passed, so each file is printed even after an earlier file failed.
    all_passed = Print(report, context, &file) == kSuccess && all_passed;
  }
  return all_passed ? kSuccess : kRefused;
}

CLI::Validator ChannelListCheck() {
  return CLI::Validator(
      [](const std::string& text) {
        std::string error;
        // An empty string accepts the text; any other string is the rejection message CLI11 shows.
        return ParseChannelList(text, error) ? std::string() : error;
      },
      "LIST");
}

// The limits and the choice of channels, which both commands take.
void AddJudgingOptions(CLI::App& command, TouchArguments& arguments) {
  command
      .add_option("--min-snr", arguments.min_snr,
                  "SNR at or above which a channel passes (default: TouchStatistics/MinSNR, else 5)")
      ->check(common::terminal::PositiveNumber());
  command
      .add_option("--max-noise", arguments.max_noise,
                  "Noise p-p at or below which a channel passes, for checks without touches (default: "
                  "TouchStatistics/MaxNoise, else none)")
      ->check(common::terminal::PositiveNumber());
  command
      .add_option("--detection-level", arguments.detection_level,
                  "For chips without key flags: |differ| above this many counts is a touch (default: "
                  "TouchStatistics/DetectionLevel, else found in each channel's frames)")
      ->check(CLI::Range(1, 65535));
  command.add_option("--channels", arguments.channels, "The channels to judge, as 0-3,7 (default: all of the run's)")
      ->check(ChannelListCheck());
}

}  // namespace

void AddTouchCommands(CLI::App& app, Commands& commands) {
  // Both callbacks share one arguments object, which stays alive as long as the commands that hold
  // it.
  auto arguments = std::make_shared<TouchArguments>();
  CLI::App* touch = app.add_subcommand("touch", "Judge touch quality: noise, signal and SNR per channel");
  // "touch" needs exactly one of its subcommands after it.
  touch->require_subcommand(1);

  CLI::App* check = touch->add_subcommand(
      "check",
      "Run the debug page for N frames (default: TouchStatistics/WindowFrames, else 500) while each channel is "
      "touched, then judge every channel; exit 0 when all pass, 1 when one does not");
  AddRunOptions(*check, arguments->run);
  AddJudgingOptions(*check, *arguments);
  commands.push_back(
      {check, [arguments](const CommandContext& context) {
         SessionRequest request;
         request.frames_to_stdout = false;  // the figures at the end are the results
         // The session records to CSV when the run options ask for it. Check runs inside the
         // session, so it can use the live debug page.
         return WithDebugSession(
             context, arguments->run.csv,
             [&](CommandSession& session, nlohmann::json& extra) { return Check(*arguments, context, session, extra); },
             std::move(request));
       }});

  CLI::App* stats = touch->add_subcommand(
      "stats", "Judge every channel of debug runs the debug page saved (no adapter); exit 0 when all pass");
  // Each FILE is judged separately, and at least one is required.
  stats->add_option("FILE", arguments->files, "A saved run (…SaveData.csv)")->required();
  stats->add_option("--frames", arguments->last_frames, "Judge the last N frames of each file (default: all)")
      ->check(CLI::PositiveNumber);
  AddJudgingOptions(*stats, *arguments);
  commands.push_back({stats, [arguments](const CommandContext& context) { return Stats(*arguments, context); }});
}

}  // namespace workstation::cli
