#pragma once

#include <CLI/CLI.hpp>
#include <istream>
#include <ostream>

#include "common/terminal/command_dispatch.h"
#include "workstation/cli/global_options.h"

namespace workstation::cli {

struct CommandContext {
  const GlobalOptions& options;
  std::ostream& out;             // results
  std::ostream& err;             // diagnostics
  bool err_is_terminal = false;  // progress bars only where a person watches
  bool out_is_terminal = false;  // live tables only where a person watches
  std::istream* in = nullptr;    // lines typed between the rounds of a production line; nullptr: none
};

// How results reach stdout: a table redrawn in place where a person watches,
// a line each where a script or a file reads, one JSON object each with
// --json; or not as they come, for a command that prints what it made of
// them at the end.
enum class StdoutForm { kLiveTable, kLines, kJsonLines, kAtTheEnd };

[[nodiscard]] inline StdoutForm StdoutFormFor(const CommandContext& context) {
  if (context.options.json) return StdoutForm::kJsonLines;
  return context.out_is_terminal ? StdoutForm::kLiveTable : StdoutForm::kLines;
}

using Command = common::terminal::Command<CommandContext>;
using Commands = common::terminal::Commands<CommandContext>;

void AddChipsCommand(CLI::App& app, Commands& commands);
void AddImageCommands(CLI::App& app, Commands& commands);
void AddPageCommands(CLI::App& app, Commands& commands);
void AddOperationCommands(CLI::App& app, Commands& commands);
void AddProductionFileCommands(CLI::App& app, Commands& commands);
void AddDebugCommands(CLI::App& app, Commands& commands);
void AddGangCommands(CLI::App& app, Commands& commands);
void AddTouchCommands(CLI::App& app, Commands& commands);

}  // namespace workstation::cli
