#include "installer/cli/parcelor_cli.h"

#include <cstdio>
#include <iostream>

#include "common/files/settings_directory.h"
#include "common/terminal/console.h"
#include "installer/cli/command.h"
#include "installer/core/program_profile.h"

namespace parcelor::cli {
namespace {

void AddGlobalOptions(CLI::App& app, GlobalOptions& options) {
  app.add_flag("--json", options.json, "Print the result as one JSON object");
  app.add_option("--profile", options.profile,
                 "Program profile ([Custom] Vender, [User] User); default: parcelor-cli.ini beside the executable");
}

}  // namespace

common::ini::PrivateProfile CommandContext::Profile() const {
  return common::ini::PrivateProfile(
      options.profile.value_or(ProgramProfilePath(common::files::ExecutableDirectory() / "parcelor-cli")));
}

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Parcelor: build and unpack installation packages, install the adapter's driver into Keil C51",
               "parcelor-cli"};
  app.require_subcommand(1);
  app.fallthrough();  // global options may follow the command name

  GlobalOptions options;
  AddGlobalOptions(app, options);
  Commands commands;
  AddPackageCommands(app, commands);
  AddKeilCommands(app, commands);
  for (const Command& command : commands) {
    command.subcommand->footer(
        "Global options, before or after the command: --json, --profile FILE (parcelor-cli --help)");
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

}  // namespace parcelor::cli
