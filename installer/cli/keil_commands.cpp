/*
 * Adds the install and register subcommands, which put the driver into a Keil C51 tree. Both
 * subcommands bind their options into one shared KeilArguments: CLI11 fills it while parsing, and
 * the stored lambdas read it when the chosen command runs. Each runner builds a CliView and hands
 * the request to core::KeilInstaller. It ends with Report, which turns the PackageStatus into an
 * exit code and, under --json, prints the extra fields.
 */
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/files/settings_directory.h"
#include "common/files/utf8_path.h"
#include "installer/cli/cli_view.h"
#include "installer/cli/command.h"
#include "installer/cli/parcelor_cli.h"
#include "installer/cli/report.h"
#include "installer/core/keil_directory.h"
#include "installer/core/keil_installer.h"
#include "installer/core/program_profile.h"
#include "installer/core/tools_ini.h"

namespace installer::cli {
namespace {

// Parsed option values. vendor and package stay empty when their flag is not given, so their
// defaults are chosen at run time.
struct KeilArguments {
  std::string keil;
  std::optional<std::string> package;
  std::optional<std::string> vendor;
};

std::string VendorOf(const KeilArguments& arguments, const CommandContext& context) {
  // A --vendor value wins over the profile. value_or still evaluates its argument, so the
  // profile's vendor is read either way.
  return arguments.vendor.value_or(core::ReadVendor(context.Profile()));
}

int Install(const KeilArguments& arguments, const CommandContext& context) {
  CliView view(context.out, context.err, context.options.json, context.err_is_terminal);
  // Without --package, the package is looked for as core::kPackageName inside
  // ProgramDataDirectory().
  const core::InstallRequest request{common::files::PathFromUtf8(arguments.keil),
                                     arguments.package ? common::files::PathFromUtf8(*arguments.package)
                                                       : common::files::ProgramDataDirectory() / core::kPackageName,
                                     VendorOf(arguments, context)};
  core::KeilInstaller installer(view);
  const core::PackageOutcome outcome = installer.Install(request);
  // size is the byte count that the installer put in the outcome.
  return Report(context, view, ExitCodeOf(outcome.status),
                {{"keil", arguments.keil},
                 {"vendor", request.vendor},
                 {"package", common::files::Utf8Of(request.package)},
                 {"size", outcome.bytes}});
}

int Register(const KeilArguments& arguments, const CommandContext& context) {
  CliView view(context.out, context.err, context.options.json, context.err_is_terminal);
  const std::string vendor = VendorOf(arguments, context);
  const std::filesystem::path keil = common::files::PathFromUtf8(arguments.keil);
  core::KeilInstaller installer(view);
  const core::PackageOutcome outcome = installer.Register(keil, vendor);
  nlohmann::json entries = nlohmann::json::array();
  if (outcome.ok()) {
    // Entries are listed only after a successful registration, and only for the directory that
    // KeilDirectoryForToolsIni derives from --keil.
    for (const core::KeilEntry& entry : core::KeilEntries(core::KeilDirectoryForToolsIni(keil), vendor)) {
      // Each key is shown with index 0 appended to its prefix: a prefix "X" is shown as the key
      // "X0".
      const std::string key = std::string(entry.key_prefix) + "0";
      entries.push_back({{"section", entry.section}, {"key", key}, {"value", entry.value}});
      // Plain output prints one INI-style line per entry, as [section] key=value. Under --json the
      // same data goes only into the entries array.
      if (!context.options.json) context.out << '[' << entry.section << "] " << key << '=' << entry.value << '\n';
    }
  }
  return Report(context, view, ExitCodeOf(outcome.status),
                {{"keil", arguments.keil},
                 {"vendor", vendor},
                 {"tools_ini", common::files::Utf8Of(core::ToolsIniPath(keil))},
                 {"entries", entries}});
}

}  // namespace

void AddKeilCommands(CLI::App& app, Commands& commands) {
  // One arguments object serves both subcommands, since only the chosen subcommand's options are
  // parsed. Each lambda keeps the object alive by holding a copy of the shared_ptr.
  auto arguments = std::make_shared<KeilArguments>();
  const char* kVendorHelp =
      "Vendor: driver folder and TOOLS.INI descriptions (default: the profile's [Custom] Vender, "
      "else Custom)";

  CLI::App* install = app.add_subcommand(
      "install", "Install the driver: register it in DIR's TOOLS.ini, unpack the package's Custom folder into DIR");
  install->add_option("--keil", arguments->keil, "Keil C51 (uVision) root directory")->required();
  install->add_option("--package", arguments->package,
                      "Package (default: Custom51.mpi beside parcelor-cli, or in share/orvik when installed)");
  install->add_option("--vendor", arguments->vendor, kVendorHelp);
  commands.push_back({install, [arguments](const CommandContext& context) { return Install(*arguments, context); }});

  CLI::App* reg = app.add_subcommand("register", "Register the driver and chip database in DIR's TOOLS.ini only");
  reg->add_option("--keil", arguments->keil, "Keil C51 (uVision) root directory")->required();
  reg->add_option("--vendor", arguments->vendor, kVendorHelp);
  commands.push_back({reg, [arguments](const CommandContext& context) { return Register(*arguments, context); }});
}

}  // namespace installer::cli
