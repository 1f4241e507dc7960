#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>
#include <vector>

#include "common/ini/private_profile.h"
#include "installer/cli/global_options.h"

namespace parcelor::cli {

struct CommandContext {
  const GlobalOptions& options;
  std::ostream& out;             // results
  std::ostream& err;             // diagnostics
  bool err_is_terminal = false;  // progress bars only where a person watches

  // The program profile: --profile, else the one beside the executable.
  [[nodiscard]] common::ini::PrivateProfile Profile() const;
};

// A leaf command: the subcommand that selects it and what it does, returning
// the process exit code.
struct Command {
  CLI::App* subcommand;
  std::function<int(const CommandContext&)> run;
};
using Commands = std::vector<Command>;

void AddPackageCommands(CLI::App& app, Commands& commands);
void AddKeilCommands(CLI::App& app, Commands& commands);

}  // namespace parcelor::cli
