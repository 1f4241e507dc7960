#pragma once

#include <CLI/CLI.hpp>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "common/terminal/console.h"

namespace common::terminal {

// A leaf command: the subcommand that selects it and what it does with the
// program's context, returning the process exit code.
template <typename Context>
struct Command {
  CLI::App* subcommand;
  std::function<int(const Context&)> run;
};
template <typename Context>
using Commands = std::vector<Command<Context>>;

// Which of the streams a person watches: progress bars and live tables go
// only there.
struct Watched {
  bool err = false;
  bool out = false;
};

// Every program's exit code for a command line it cannot use.
inline constexpr int kBadUsage = 2;
// Every program's exit code when Ctrl-C (or a request to terminate) cut its
// work short: what a shell reports for a process SIGINT ended.
inline constexpr int kInterrupted = 130;

// A number above 0, written as one ("nan" and "inf" are not). CLI11's own
// check lets NaN through and prints its whole range in the error.
inline CLI::Validator PositiveNumber() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        double value = 0;
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value <= 0) {
          return "expected a number above 0, not '" + text + "'";
        }
        return {};
      },
      "POSITIVE");
}

// Called on the application before its options and commands are added,
// which take these settings over: exactly one command, and the program's
// own options may stand before or after the command name.
inline void PrepareApp(CLI::App& app) {
  app.require_subcommand(1);
  app.fallthrough();
}

// Parses the command line and runs the command it names with the context
// `make_context(Watched)` builds. Every command's help ends with `footer`
// (the global options); --help exits 0, bad usage kBadUsage.
template <typename Context, typename MakeContext>
int ParseAndRun(CLI::App& app, const Commands<Context>& commands, const std::string& footer, int argc,
                const char* const* argv, std::ostream& out, std::ostream& err, const MakeContext& make_context) {
  for (const Command<Context>& command : commands) command.subcommand->footer(footer);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error, out, err) == 0 ? 0 : kBadUsage;
  }
  const Watched watched{&err == &std::cerr && IsTerminal(stderr), &out == &std::cout && IsTerminal(stdout)};
  const Context context = make_context(watched);
  for (const Command<Context>& command : commands) {
    if (command.subcommand->parsed()) return command.run(context);
  }
  err << app.help();
  return kBadUsage;
}

}  // namespace common::terminal
