#include "updater/cli/flashgate_cli.h"

#include <cstdio>
#include <iostream>

#include "common/terminal/console.h"
#include "updater/cli/command.h"

namespace flashgate::cli {
namespace {

void AddGlobalOptions(CLI::App& app, GlobalOptions& options) {
  app.add_option("--adapter", options.adapter,
                 "Bootloader: hid (the first USB bootloader, version 0x0100), sim (simulated, in process) or "
                 "tcp:HOST:PORT")
      ->capture_default_str();
  app.add_flag("--json", options.json, "Print the result as JSON");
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
  app.require_subcommand(1);
  app.fallthrough();  // global options may follow the command name

  GlobalOptions options;
  AddGlobalOptions(app, options);
  Commands commands;
  AddUpdateCommand(app, commands);
  AddInfoCommand(app, commands);
  for (const Command& command : commands) {
    command.subcommand->footer(
        "Global options, before or after the command: --adapter hid|sim|tcp:HOST:PORT, --json, --answer-wait-ms MS, "
        "--erase-wait-ms MS (flashgate-cli --help)");
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error, out, err);
    return code == 0 ? kSuccess : kBadInput;
  }

  const CommandContext context{options, out, err, &err == &std::cerr && common::terminal::IsTerminal(stderr)};
  for (const Command& command : commands) {
    if (command.subcommand->parsed()) return command.run(context);
  }
  err << app.help();
  return kBadInput;
}

}  // namespace flashgate::cli
