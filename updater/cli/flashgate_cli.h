#pragma once

#include <ostream>

#include "common/terminal/command_dispatch.h"

namespace updater::cli {

// Exit codes shared by every command, as orvik-cli's.
enum ExitCode : int {
  kSuccess = 0,
  kFailed = 1,                                    // the bootloader did not echo a write exactly
  kBadInput = 2,                                  // bad usage, or an image that was refused or could not be read
  kNoAdapter = 3,                                 // no bootloader, or it stopped answering
  kInterrupted = common::terminal::kInterrupted,  // Ctrl-C cut the update short
};

// The whole command line, with its output streams passed in so tests can run
// it in-process.
int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace updater::cli
