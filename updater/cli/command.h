/*
 * Declares the context each command runs with (the parsed global options, the result and
 * diagnostic streams, and whether err is a terminal) and the functions that register the update
 * and info subcommands.
 */
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>

#include "common/terminal/command_dispatch.h"
#include "updater/cli/global_options.h"

namespace updater::cli {

struct CommandContext {
  const GlobalOptions& options;
  std::ostream& out;             // results
  std::ostream& err;             // diagnostics
  bool err_is_terminal = false;  // progress bars only where a person watches
};

using Command = common::terminal::Command<CommandContext>;
using Commands = common::terminal::Commands<CommandContext>;

void AddUpdateCommand(CLI::App& app, Commands& commands);
void AddInfoCommand(CLI::App& app, Commands& commands);

}  // namespace updater::cli
