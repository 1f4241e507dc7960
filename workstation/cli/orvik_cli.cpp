/*
 * Builds the orvik-cli command tree and runs one command line. Run creates the CLI11 app and
 * registers the global options into one GlobalOptions. Each Add...Commands function then appends
 * its subcommands and their handlers to a shared Commands list. ParseAndRun parses argv and
 * receives a factory that builds each command's CommandContext from the parsed options and the
 * streams. The options, the commands and the streams are captured by reference, so all of them
 * must stay alive until ParseAndRun returns.
 */
#include "workstation/cli/orvik_cli.h"

#include <map>

#include "common/terminal/command_dispatch.h"
#include "common/terminal/path_option.h"
#include "workstation/cli/command.h"

namespace workstation::cli {

// Usage errors reported by the shared dispatcher must leave with the same code as this tool's bad
// input, so a caller sees one code for both.
static_assert(kBadInput == common::terminal::kBadUsage, "bad usage exits as bad input");

namespace {

void AddGlobalOptions(CLI::App& app, GlobalOptions& options) {
  app.add_option("--adapter", options.adapter, "Adapter: hid (USB), sim (simulated, in process) or tcp:HOST:PORT")
      ->capture_default_str();
  app.add_option("--chip", options.chip, "Chip by IC_type (0-13) or chip-list label; default: the last chip used");
  // Taken as text: CLI11 prints an enum's choices as "ENUM:value in {en->,zh-> }".
  app.add_option_function<std::string>(
         "--lang",
         [&options](const std::string& language) {
           // Any text other than "en" becomes Chinese; the IsMember check below rejects everything
           // but zh and en.
           options.language = language == "en" ? common::text::Language::kEnglish : common::text::Language::kChinese;
         },
         "Language of the messages: zh or en")
      ->check(CLI::IsMember({"zh", "en"}))
      ->option_text("zh|en");
  app.add_flag("--json", options.json, "Print the result as JSON");
  common::terminal::AddPathOption(app, "--settings", options.settings,
                                  "Folder holding Parameters.ini (default: the settings directory)");
  // Waits outside 10 ms to 60 s are rejected while parsing, before any command runs.
  app.add_option("--answer-wait-ms", options.answer_wait_ms, "How long to wait for each answer of the adapter")
      ->check(CLI::Range(10, 60000))
      ->capture_default_str();
}

}  // namespace

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, std::istream* in) {
  CLI::App app{"Orvik workstation: program and debug touch MCUs through the USB adapter", "orvik-cli"};
  common::terminal::PrepareApp(app);

  // The option callbacks and the context factory below refer to options and commands by reference,
  // so both live on this frame for the whole parse and run.
  GlobalOptions options;
  AddGlobalOptions(app, options);
  Commands commands;
  AddChipsCommand(app, commands);
  AddImageCommands(app, commands);
  AddPageCommands(app, commands);
  AddOperationCommands(app, commands);
  AddProductionFileCommands(app, commands);
  AddDebugCommands(app, commands);
  AddGangCommands(app, commands);
  AddTouchCommands(app, commands);
  return common::terminal::ParseAndRun(
      app, commands,
      "Global options, before or after the command: --adapter hid|sim|tcp:HOST:PORT, --chip N|LABEL, --lang zh|en, "
      "--json, --settings DIR, --answer-wait-ms MS (orvik-cli --help)",
      argc, argv, out, err, [&](common::terminal::Watched watched) {
        // Joins the parsed global options, the caller's out and err, the watched streams handed in
        // by ParseAndRun, and the optional input used for prompts.
        return CommandContext{options, out, err, watched.err, watched.out, in};
      });
}

}  // namespace workstation::cli
