/*
 * Builds the parcelor command line: a CLI11 app with the global --json and --profile options and
 * the package and Keil subcommands. A dispatcher then parses the command line, picks the chosen
 * command and runs it with a CommandContext. CommandContext::Profile decides which profile file
 * the commands read.
 */
#include "installer/cli/parcelor_cli.h"

#include "common/files/settings_directory.h"
#include "common/terminal/command_dispatch.h"
#include "common/terminal/path_option.h"
#include "installer/cli/command.h"
#include "installer/core/program_profile.h"

namespace installer::cli {

// The dispatcher's exit code for a usage error must equal kBadInput, so a parse failure and a
// refused input exit alike.
static_assert(kBadInput == common::terminal::kBadUsage, "bad usage exits as bad input");

namespace {

void AddGlobalOptions(CLI::App& app, GlobalOptions& options) {
  app.add_flag("--json", options.json, "Print the result as one JSON object");
  common::terminal::AddPathOption(
      app, "--profile", options.profile,
      "Program profile ([Custom] Vender, [User] User); default: parcelor-cli.ini beside the executable, or in the "
      "settings folder when installed");
}

}  // namespace

common::ini::PrivateProfile CommandContext::Profile() const {
  // An explicit --profile path is used as given.
  if (options.profile) return common::ini::PrivateProfile(*options.profile);
  // An installed parcelor reads the user's own profile: nobody edits files under /usr.
  const std::filesystem::path directory = common::files::InstalledDataDirectory(common::files::ExecutableDirectory())
                                              ? common::files::SettingsDirectory()
                                              : common::files::ExecutableDirectory();
  // ProgramProfilePath derives the file from the base name parcelor-cli in the chosen folder. A
  // new PrivateProfile is built on each call.
  return common::ini::PrivateProfile(core::ProgramProfilePath(directory / "parcelor-cli"));
}

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Parcelor: build and unpack installation packages, install the adapter's driver into Keil C51",
               "parcelor-cli"};
  common::terminal::PrepareApp(app);

  GlobalOptions options;
  AddGlobalOptions(app, options);
  Commands commands;
  AddPackageCommands(app, commands);
  AddKeilCommands(app, commands);
  // options lives on this frame, so the context lambda can capture it by reference for as long as
  // ParseAndRun runs.
  return common::terminal::ParseAndRun(
      app, commands, "Global options, before or after the command: --json, --profile FILE (parcelor-cli --help)", argc,
      argv, out, err, [&](common::terminal::Watched watched) {
        return CommandContext{options, out, err, watched.err};
      });
}

}  // namespace installer::cli
