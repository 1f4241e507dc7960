/*
 * Lets one configuration or trim page serve several chip types. Each type supplies its own title
 * and bindings, looked up by IC_type from a row table. VariantsFrom turns the rows and a bindings
 * function into a lookup that LoadSettings calls before reading parameters. On the configuration
 * side, the protection boxes are disabled after initialisation and after each file configuration,
 * so protection shows only what was loaded.
 */
#include "workstation/chippages/families/variant_pages.h"

#include <algorithm>

namespace workstation::chippages {
namespace {

// The returned function yields nullopt for an IC_type with no row. For a trim page it takes the
// trim title and no flash entry; otherwise it takes the configuration title and the flash entry.
VariantOf VariantsFrom(std::span<const VariantRow> rows, VariantBindings bindings, bool trim_page) {
  return [rows, bindings, trim_page](int IC_type) -> std::optional<PageVariant> {
    const auto row = std::ranges::find(rows, IC_type, &VariantRow::ic_type);
    if (row == rows.end()) return std::nullopt;
    if (trim_page) return PageVariant{row->trim_title, bindings(*row)};
    return PageVariant{row->config_title, bindings(*row), row->flash_entry};
  };
}

}  // namespace

VariantOf ConfigVariants(std::span<const VariantRow> rows, VariantBindings bindings) {
  return VariantsFrom(rows, bindings, false);
}

VariantOf TrimVariants(std::span<const VariantRow> rows, VariantBindings bindings) {
  return VariantsFrom(rows, bindings, true);
}

ProtectedVariantConfigPage::ProtectedVariantConfigPage(PageModel model, VariantOf variant_of, Ids ids)
    : ConfigPage(std::move(model)), variant_of_(std::move(variant_of)), ids_(ids) {}

void ProtectedVariantConfigPage::Initialise(const common::ini::PrivateProfile& parameters, int IC_type,
                                            common::text::Language language) {
  // The boxes are locked after the base initialisation.
  ConfigPage::Initialise(parameters, IC_type, language);
  LockProtection();
}

void ProtectedVariantConfigPage::Load(const common::ini::PrivateProfile& parameters, int IC_type,
                                      common::text::Language /*language*/) {
  LoadSettings(parameters, IC_type);
}

void ProtectedVariantConfigPage::LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type) {
  const auto variant = variant_of_(IC_type);
  // For an unknown IC_type, the page only reformats its labels: the bindings stay as they were and
  // nothing is read.
  if (!variant) return FormatAllLabels();
  // Rebinds before reading, so ChipPage::LoadSettings reads the variant's keys. The same list is
  // passed for both arguments.
  Rebind(variant->bindings, variant->bindings);
  set_title(variant->title);
  ShowSelection(ids_.flash, variant->flash_entry);
  ChipPage::LoadSettings(parameters);
}

// Writes CFG0 into byte 0 and derives both protection boxes from its bits.
void ProtectedVariantConfigPage::ApplyFileConfig(std::uint8_t cfg0) {
  byte_ref(0) = cfg0;
  state(ids_.inf).checked = (cfg0 & 0x02) != 0;
  // Inverted: a clear bit 0 checks the box. For example, 0x03 leaves the main box unchecked, while
  // 0x02 checks both boxes.
  state(ids_.main).checked = (cfg0 & 0x01) == 0;
  LockProtection();
  // Only byte 0's label is reformatted.
  FormatLabel(0, false);
}

// Protection only ever follows Parameters.ini or a production file; the
// boxes show it and cannot change it.
void ProtectedVariantConfigPage::LockProtection() { Enable({ids_.inf, ids_.main}, false); }

VariantTrimPage::VariantTrimPage(PageModel model, VariantOf variant_of)
    : TrimPage(std::move(model)), variant_of_(std::move(variant_of)) {}

void VariantTrimPage::Load(const common::ini::PrivateProfile& parameters, int IC_type,
                           common::text::Language /*language*/) {
  LoadSettings(parameters, IC_type);
}

void VariantTrimPage::LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type) {
  const auto variant = variant_of_(IC_type);
  // Unknown types behave as on the configuration page: labels are reformatted and parameters are
  // not read.
  if (!variant) return FormatAllLabels();
  Rebind(variant->bindings, variant->bindings);
  set_title(variant->title);
  ChipPage::LoadSettings(parameters);
}

}  // namespace workstation::chippages
