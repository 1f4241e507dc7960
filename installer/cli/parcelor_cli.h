#pragma once

#include <ostream>

namespace installer::cli {

// Exit codes shared by every command.
enum ExitCode : int {
  kSuccess = 0,
  kFailed = 1,    // the operation ran and failed: a file not written, TOOLS.INI not updated
  kBadInput = 2,  // bad usage, or a package, folder or name that cannot be used
};

// The whole command line, with its output streams passed in so tests can run
// it in-process.
int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace installer::cli
