#include "workstation/cli/orvik_cli.h"

#include <cstdio>
#include <iostream>
#include <map>

#include "common/terminal/console.h"
#include "workstation/cli/command.h"

namespace orvik::cli {
namespace {

void AddGlobalOptions(CLI::App& app, GlobalOptions& options) {
  app.add_option("--adapter", options.adapter, "Adapter: hid (USB), sim (simulated, in process) or tcp:HOST:PORT")
      ->capture_default_str();
  app.add_option("--chip", options.chip, "Chip by IC_type (0-13) or chip-list label; default: the last chip used");
  app.add_option("--lang", options.language, "Language of the messages: zh or en")
      ->transform(CLI::CheckedTransformer(std::map<std::string, common::text::Language>{
          {"zh", common::text::Language::kChinese}, {"en", common::text::Language::kEnglish}}));
  app.add_flag("--json", options.json, "Print the result as JSON");
  app.add_option("--settings", options.settings, "Folder holding Parameters.ini (default: the settings directory)");
  app.add_option("--answer-wait-ms", options.answer_wait_ms, "How long to wait for each answer of the adapter")
      ->check(CLI::Range(10, 60000))
      ->capture_default_str();
}

}  // namespace

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Orvik workstation: program and debug touch MCUs through the USB adapter", "orvik-cli"};
  app.require_subcommand(1);
  app.fallthrough();  // global options may follow the command name

  GlobalOptions options;
  AddGlobalOptions(app, options);
  Commands commands;
  AddChipsCommand(app, commands);
  AddImageCommands(app, commands);
  AddPageCommands(app, commands);
  AddOperationCommands(app, commands);
  AddProductionFileCommands(app, commands);
  AddDebugCommands(app, commands);
  for (const Command& command : commands) {
    command.subcommand->footer(
        "Global options, before or after the command: --adapter hid|sim|tcp:HOST:PORT, --chip N|LABEL, --lang zh|en, "
        "--json, --settings DIR, --answer-wait-ms MS (orvik-cli --help)");
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error, out, err);
    return code == 0 ? kSuccess : kBadInput;
  }

  const CommandContext context{options, out, err, &err == &std::cerr && common::terminal::IsTerminal(stderr),
                               &out == &std::cout && common::terminal::IsTerminal(stdout)};
  for (const Command& command : commands) {
    if (command.subcommand->parsed()) return command.run(context);
  }
  err << app.help();
  return kBadInput;
}

}  // namespace orvik::cli
