/*
 * Checks that RunProgram hands the arguments and both streams to the given function and returns
 * that function's exit code. On Windows it also checks that Utf8Arguments splits a wide command
 * line into UTF-8 arguments by the Windows quoting rules.
 */
#include "common/terminal/program_main.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace common::terminal {
namespace {

// Filled by Record, so the test can compare what the program received.
std::vector<std::string> seen;

int Record(int argc, const char* const* argv, std::ostream&, std::ostream&) {
  seen.assign(argv, argv + argc);
  return 7;
}

TEST(RunProgram, RunsWithTheProgramsArgumentsAndGivesItsExitCode) {
  std::string program = "orvik-cli";
  std::string command = "chips";
  char* argv[] = {program.data(), command.data(), nullptr};
  EXPECT_EQ(RunProgram(2, argv, Record), 7);
#ifdef _WIN32
  // The arguments come from the process's own wide-character command line.
  ASSERT_FALSE(seen.empty());
  // The first argument is this test binary's own path, not the argv given to RunProgram.
  EXPECT_NE(seen[0].find("common_tests"), std::string::npos) << seen[0];
#else
  EXPECT_EQ(seen, (std::vector<std::string>{"orvik-cli", "chips"}));
#endif
}

#ifdef _WIN32
TEST(Utf8Arguments, SplitsAsWindowsDoesAndKeepsEveryName) {
  struct Case {
    const wchar_t* command_line;
    std::vector<std::string> arguments;
  };
  // Three backslashes before a quote give one backslash and a literal quote, so c\\\"d reads as
  // c\"d. A pair of quotes gives an empty argument.
  for (const Case& c : {
           Case{L"orvik-cli.exe image info \"C:\\固件\\触摸 演示.hex\"",
                {"orvik-cli.exe", "image", "info", "C:\\固件\\触摸 演示.hex"}},
           Case{L"parcelor-cli install --keil C:\\Keil_v5 --vendor Ünïcødé",
                {"parcelor-cli", "install", "--keil", "C:\\Keil_v5", "--vendor", "Ünïcødé"}},
           Case{L"p \"a\\\"b\" c\\\\\\\"d \"\"", {"p", "a\"b", "c\\\"d", ""}},
           Case{L"p 🔌", {"p", "🔌"}},  // beyond the basic plane: a surrogate pair in UTF-16
       }) {
    EXPECT_EQ(Utf8Arguments(c.command_line), c.arguments);
  }
}
#endif

}  // namespace
}  // namespace common::terminal
