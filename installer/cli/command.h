#pragma once

#include <CLI/CLI.hpp>
#include <ostream>

#include "common/ini/private_profile.h"
#include "common/terminal/command_dispatch.h"
#include "installer/cli/global_options.h"

namespace installer::cli {

struct CommandContext {
  const GlobalOptions& options;
  std::ostream& out;             // results
  std::ostream& err;             // diagnostics
  bool err_is_terminal = false;  // progress bars only where a person watches

  // The program profile: --profile, else the one beside the executable.
  [[nodiscard]] common::ini::PrivateProfile Profile() const;
};

using Command = common::terminal::Command<CommandContext>;
using Commands = common::terminal::Commands<CommandContext>;

void AddPackageCommands(CLI::App& app, Commands& commands);
void AddKeilCommands(CLI::App& app, Commands& commands);

}  // namespace installer::cli
