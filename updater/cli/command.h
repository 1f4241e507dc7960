#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>
#include <vector>

#include "updater/cli/global_options.h"

namespace flashgate::cli {

struct CommandContext {
  const GlobalOptions& options;
  std::ostream& out;             // results
  std::ostream& err;             // diagnostics
  bool err_is_terminal = false;  // progress bars only where a person watches
};

// A leaf command: the subcommand that selects it and what it does, returning
// the process exit code.
struct Command {
  CLI::App* subcommand;
  std::function<int(const CommandContext&)> run;
};
using Commands = std::vector<Command>;

void AddUpdateCommand(CLI::App& app, Commands& commands);
void AddInfoCommand(CLI::App& app, Commands& commands);

}  // namespace flashgate::cli
