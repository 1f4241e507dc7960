#pragma once

#include <ostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <string_view>
#endif

namespace common::terminal {

// A command line's Run: its arguments as UTF-8, its two output streams.
using ProgramRun = int (*)(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// What every command line's main does: runs `run` with the program's
// arguments in UTF-8 on std::cout and std::cerr, which reach a console in
// UTF-8 too. On Windows the arguments are taken from the wide-character
// command line (argv holds them in the ANSI code page, which has no room for
// most Chinese file names on a Western system and none for other scripts),
// and text for a console is written to it in UTF-16 with its progress-bar
// escapes on; files and pipes get the UTF-8 bytes as they are.
int RunProgram(int argc, char** argv, ProgramRun run);

#ifdef _WIN32
// The arguments a wide-character command line holds, in UTF-8, split by the
// rules of CommandLineToArgvW.
[[nodiscard]] std::vector<std::string> Utf8Arguments(std::wstring_view command_line);
#endif

}  // namespace common::terminal
