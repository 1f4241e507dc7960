/*
 * Adds the `chips` subcommand. It prints the chip catalogue either as a pretty-printed JSON array
 * of one object per chip or as an aligned text table. Each row combines the chip entry with its
 * family's code and page classes, which are looked up through FamilyOf.
 */
#include <fmt/format.h>
#include <fmt/ostream.h>

#include <nlohmann/json.hpp>

#include "workstation/cli/command.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::cli {
namespace {

// Indexed by the numeric value of an EepromKind, so the order of these names has to follow the
// order of the enum.
constexpr std::string_view EepromName(shell::EepromKind eeprom) {
  constexpr std::string_view kNames[] = {"none", "2 KiB at 0x9000", "32 KiB buffers"};
  return kNames[static_cast<int>(eeprom)];
}

// The family code and both page class names come from FamilyOf, looked up once for each field. The
// JSON keeps extensions as an array without dots.
nlohmann::json ChipJson(const shell::ChipEntry& chip) {
  return {{"ic_type", chip.IC_type},
          {"label", chip.label},
          {"family", shell::FamilyOf(chip.family).code},
          {"config_page", shell::FamilyOf(chip.family).config_page.class_name},
          {"trim_page", shell::FamilyOf(chip.family).trim_page.class_name},
          {"image_limit", chip.image_limit},
          {"eeprom", EepromName(chip.eeprom)},
          {"production_extensions", chip.extensions},
          {"plain_read_length", chip.plain_read_length}};
}

int ListChips(const CommandContext& context) {
  if (context.options.json) {
    // With --json, the catalogue goes out as one array indented by two spaces, and no header is
    // printed.
    nlohmann::json chips = nlohmann::json::array();
    for (const shell::ChipEntry& chip : shell::ChipCatalogue()) chips.push_back(ChipJson(chip));
    context.out << chips.dump(2) << '\n';
    return kSuccess;
  }
  // The header uses the same field widths as the rows below, so the columns line up.
  fmt::print(context.out, "{:>7}  {:<16} {:<6} {:>11}  {:<15} {}\n", "IC_type", "label", "family", "image limit",
             "EEPROM", "production files");
  for (const shell::ChipEntry& chip : shell::ChipCatalogue()) {
    // The extensions are joined with " ." behind a leading dot, so {"hex", "bin"} prints ".hex
    // .bin". An empty list prints a lone dot.
    fmt::print(context.out, "{:>7}  {:<16} {:<6} {:>11}  {:<15} .{}\n", chip.IC_type, chip.label,
               shell::FamilyOf(chip.family).code, chip.image_limit, EepromName(chip.eeprom),
               fmt::join(chip.extensions, " ."));
  }
  return kSuccess;
}

}  // namespace

void AddChipsCommand(CLI::App& app, Commands& commands) {
  // Registers the subcommand together with ListChips as its handler in the shared command list.
  commands.push_back({app.add_subcommand("chips", "List the supported chips and their IC_type"), ListChips});
}

}  // namespace workstation::cli
