#pragma once

#include <istream>
#include <ostream>

#include "common/terminal/command_dispatch.h"

namespace workstation::cli {

// Exit codes shared by every command.
enum ExitCode : int {
  kSuccess = 0,
  kRefused = 1,                                   // the adapter or the target refused
  kBadInput = 2,                                  // bad usage, or a file that was refused or could not be read
  kNoAdapter = 3,                                 // no adapter, or it stopped answering
  kInterrupted = common::terminal::kInterrupted,  // Ctrl-C cut the work short
};

// The whole command line, with its streams passed in so tests can run it
// in-process; `in` (standard input) answers the prompts of `gang program
// --repeat`, which without it stops after one round.
int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, std::istream* in = nullptr);

}  // namespace workstation::cli
