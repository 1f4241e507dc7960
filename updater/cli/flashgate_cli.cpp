/*
 * Builds the flashgate-cli command line. It registers the global options and the update and info
 * subcommands, then hands parsing and dispatch to the shared terminal helper. That helper builds a
 * CommandContext for the chosen command, carrying the streams and whether err is watched.
 */
#include "updater/cli/flashgate_cli.h"

#include "common/terminal/command_dispatch.h"
#include "updater/cli/command.h"

namespace updater::cli {

// Usage errors from the shared parser exit with kBadUsage; this keeps that value equal to
// kBadInput, so both give exit code 2.
static_assert(kBadInput == common::terminal::kBadUsage, "bad usage exits as bad input");

namespace {

void AddGlobalOptions(CLI::App& app, GlobalOptions& options) {
  app.add_option("--adapter", options.adapter,
                 "Bootloader: hid (the first USB bootloader, version 0x0100), sim (simulated, in process) or "
                 "tcp:HOST:PORT")
      ->capture_default_str();
  app.add_flag("--json", options.json, "Print the result as JSON");
  // CLI::Range rejects values outside 10–60000 ms at parse time, before any command runs.
  app.add_option("--answer-wait-ms", options.answer_wait_ms,
                 "How long to wait for the answer to each write and the finish")
      ->check(CLI::Range(10, 60000))
      ->capture_default_str();
  app.add_option("--erase-wait-ms", options.erase_wait_ms, "How long to wait for the answer to the erase")
      ->check(CLI::Range(10, 60000))
      ->capture_default_str();
}

}  // namespace

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Flashgate: writes new firmware into the adapter through its USB bootloader", "flashgate-cli"};
  common::terminal::PrepareApp(app);

  GlobalOptions options;
  AddGlobalOptions(app, options);
  Commands commands;
  AddUpdateCommand(app, commands);
  AddInfoCommand(app, commands);
  return common::terminal::ParseAndRun(
      app, commands,
      "Global options, before or after the command: --adapter hid|sim|tcp:HOST:PORT, --json, --answer-wait-ms MS, "
      "--erase-wait-ms MS (flashgate-cli --help)",
      argc, argv, out, err, [&](common::terminal::Watched watched) {
        // The context refers to options, so it sees the values CLI11 filled in; err_is_terminal
        // decides whether the update shows a progress bar.
        return CommandContext{options, out, err, watched.err};
      });
}

}  // namespace updater::cli
