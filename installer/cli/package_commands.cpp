/*
 * Adds the package subcommands pack, list, size and extract. All four share one PackageArguments
 * that CLI11 fills while parsing. Each runner builds a CliView from the command context and works
 * through core::KeilInstaller or core::PackageFile. It finishes with Report, which maps the
 * PackageStatus to an exit code and, under --json, prints one object with the command's extra
 * fields. Plain-text results are written straight to context.out by the commands that have data to
 * show.
 */
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fmt/ostream.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/files/utf8_path.h"
#include "installer/cli/cli_view.h"
#include "installer/cli/command.h"
#include "installer/cli/parcelor_cli.h"
#include "installer/cli/report.h"
#include "installer/core/access_code.h"
#include "installer/core/keil_installer.h"
#include "installer/core/package_file.h"
#include "installer/core/program_profile.h"

namespace installer::cli {
namespace {

using common::progress::Operation;

// Fields bound by the subcommands' options: path is a folder inside the package, and target is the
// folder to unpack into.
struct PackageArguments {
  std::string source;
  std::string package;
  std::string path;
  std::string target;
  std::optional<std::string> access_code;
};

CliView ViewFor(const CommandContext& context) {
  return CliView(context.out, context.err, context.options.json, context.err_is_terminal);
}

// The profile's [User] User or --access-code must hold the power-user code;
// neither is ever echoed.
bool MayPack(const PackageArguments& arguments, const CommandContext& context) {
  // The profile is checked first. The --access-code value is compared only when the profile does
  // not hold the code, and an absent flag refuses.
  const std::string_view code = core::BuiltAccessCode();
  if (core::IsPowerUser(context.Profile(), code)) return true;
  return arguments.access_code && core::MatchesAccessCode(*arguments.access_code, code);
}

int Pack(const PackageArguments& arguments, const CommandContext& context) {
  CliView view = ViewFor(context);
  // A refusal returns kBadInput before the installer is created, so nothing is read or written.
  if (!MayPack(arguments, context)) {
    view.ShowMessageBox("packing is for power users: give --access-code, or set [User] User in " +
                        common::files::Utf8Of(context.Profile().path()));
    return Report(context, view, kBadInput, {{"package", arguments.package}});
  }
  core::KeilInstaller installer(view);
  const core::PackageOutcome outcome =
      installer.Pack(common::files::PathFromUtf8(arguments.source), common::files::PathFromUtf8(arguments.package));
  return Report(context, view, ExitCodeOf(outcome.status),
                {{"source", arguments.source}, {"package", arguments.package}, {"bytes", outcome.bytes}});
}

std::string WriteTimeText(std::uint64_t file_time) {
  // An unknown time (0) prints 19 dashes, the width of the "%Y-%m-%d %H:%M:%S" text, so the
  // columns stay aligned.
  if (file_time == 0) return std::string(19, '-');
  // The FILETIME becomes whole Unix seconds, and its sub-second steps are dropped.
  const std::chrono::sys_seconds time{std::chrono::seconds(core::UnixSecondsOf(file_time))};
  return fmt::format("{:%Y-%m-%d %H:%M:%S}", time);
}

int List(const PackageArguments& arguments, const CommandContext& context) {
  CliView view = ViewFor(context);
  core::PackageFile store(common::files::PathFromUtf8(arguments.package), &view);
  core::PackageTree tree;
  // The loop below runs over whatever the tree holds, even when reading fails. A failure shows
  // only in the exit code and the messages.
  const core::PackageOutcome outcome = store.Read(tree);
  nlohmann::json entries = nlohmann::json::array();
  // PreOrder yields each folder before the entries below it. PathBelow joins the names from the
  // root with backslashes.
  for (const std::size_t index : tree.PreOrder()) {
    const core::PackageEntry& entry = tree[index];
    const std::string path = tree.PathBelow(core::PackageTree::kRoot, index, '\\');
    if (context.options.json) {
      entries.push_back({{"path", path},
                         {"folder", !entry.IsFile()},
                         {"size", entry.size},
                         {"compressed_size", entry.compressed_length},
                         {"attributes", entry.attributes},
                         {"creation_time", entry.times.creation},
                         {"last_write_time", entry.times.last_write},
                         {"last_access_time", entry.times.last_access}});
      // In JSON mode the text line is skipped, and Report prints the collected entries array
      // instead.
      continue;
    }
    const char kind = entry.IsFile() ? '-' : 'd';
    const char read_only = (entry.attributes & core::kAttributeReadOnly) != 0 ? 'r' : '-';
    // Each text line holds d for a folder or - for a file, r when read-only, the size
    // right-aligned in ten columns, the write time and the path.
    fmt::print(context.out, "{}{} {:>10}  {}  {}\n", kind, read_only, entry.size, WriteTimeText(entry.times.last_write),
               path);
  }
  return Report(context, view, ExitCodeOf(outcome.status), {{"package", arguments.package}, {"entries", entries}});
}

int Size(const PackageArguments& arguments, const CommandContext& context) {
  CliView view = ViewFor(context);
  core::PackageFile store(common::files::PathFromUtf8(arguments.package), &view);
  const core::PackageOutcome outcome = store.Size(arguments.path);
  // The bare number is printed only on success and without --json, so a script can read it
  // directly.
  if (outcome.ok() && !context.options.json) context.out << outcome.bytes << '\n';
  return Report(context, view, ExitCodeOf(outcome.status),
                {{"package", arguments.package}, {"path", arguments.path}, {"size", outcome.bytes}});
}

int Extract(const PackageArguments& arguments, const CommandContext& context) {
  CliView view = ViewFor(context);
  core::PackageFile store(common::files::PathFromUtf8(arguments.package), &view);
  // The size first, as the install counts it, so the bar knows its total.
  const core::PackageOutcome size = store.Size(arguments.path);
  // If sizing fails, its outcome is the one reported and extraction is skipped.
  core::PackageOutcome outcome = size;
  if (size.ok()) {
    // Sets the unpack bar's total to the counted bytes before extraction reports progress against
    // it.
    view.ReportProgress(Operation::kUnpack, core::ProgressCode::kSetRange, size.bytes);
    outcome = store.Extract(arguments.path, common::files::PathFromUtf8(arguments.target));
  }
  // Runs whether or not extraction happened, resetting the bar's running sum.
  view.ReportProgress(Operation::kUnpack, core::ProgressCode::kClearSum, 0);
  return Report(context, view, ExitCodeOf(outcome.status),
                {{"package", arguments.package},
                 {"path", arguments.path},
                 {"target", arguments.target},
                 {"bytes", outcome.bytes}});
}

}  // namespace

void AddPackageCommands(CLI::App& app, Commands& commands) {
  auto arguments = std::make_shared<PackageArguments>();
  // Registers a subcommand with its runner. The stored lambda copies the shared_ptr, so the
  // arguments outlive this function.
  const auto add = [&](CLI::App* command, int (*run)(const PackageArguments&, const CommandContext&)) {
    commands.push_back({command, [arguments, run](const CommandContext& context) { return run(*arguments, context); }});
  };
  const char* kPathHelp = "Folder in the package: names separated by \\ or /; \".\" or \"\" for everything";

  CLI::App* pack = app.add_subcommand("pack", "Pack the folder SRC into the package OUT (power users only)");
  pack->add_option("SRC", arguments->source, "Folder to pack")->required();
  pack->add_option("OUT", arguments->package, "Package to write (replaced when complete), e.g. Custom51.mpi")
      ->required();
  pack->add_option("--access-code", arguments->access_code,
                   "Power-user access code, unless the profile's [User] User holds it");
  add(pack, Pack);

  CLI::App* list = app.add_subcommand("list", "List the entries of the package PKG");
  list->add_option("PKG", arguments->package, "Package")->required();
  add(list, List);

  CLI::App* size = app.add_subcommand("size", "Print the unpacked size in bytes of the files below PATH");
  size->add_option("PKG", arguments->package, "Package")->required();
  size->add_option("PATH", arguments->path, kPathHelp)->required();
  add(size, Size);

  CLI::App* extract = app.add_subcommand("extract", "Unpack everything below PATH into the folder DEST");
  extract->add_option("PKG", arguments->package, "Package")->required();
  extract->add_option("PATH", arguments->path, kPathHelp)->required();
  extract->add_option("DEST", arguments->target, "Folder to unpack into (created when missing)")->required();
  add(extract, Extract);
}

}  // namespace installer::cli
