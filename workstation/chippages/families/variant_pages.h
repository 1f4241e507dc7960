#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "workstation/chippages/config_page.h"
#include "workstation/chippages/trim_page.h"

namespace workstation::chippages {

// What one chip type makes of a page that serves several: its title, its
// INI sections and defaults (as bindings), and the Flash容量 entry it shows.
struct PageVariant {
  std::string title;
  std::vector<Binding> bindings;  // loaded and saved in this order
  int flash_entry = -1;
};
using VariantOf = std::function<std::optional<PageVariant>(int IC_type)>;

// A row of a family's variant table: the titles and INI sections of one chip
// type, and the two settings that differ between its chips.
struct VariantRow {
  int ic_type;
  const char* config_title;
  const char* trim_title;
  const char* config_section;
  const char* trim_section;
  std::int32_t cfg5_default;
  int flash_entry;  // "16kByte", "32kByte"
};
using VariantBindings = std::vector<Binding> (*)(const VariantRow& row);

// The variants a family's table gives its configuration page and its trim
// page, with the bindings the family builds from a row.
[[nodiscard]] VariantOf ConfigVariants(std::span<const VariantRow> rows, VariantBindings bindings);
[[nodiscard]] VariantOf TrimVariants(std::span<const VariantRow> rows, VariantBindings bindings);

// The configuration pages of the ZQ3103 and ZQ3106 kind: one page for
// several chip types, and two protection boxes that only Parameters.ini or a
// production file set.
class ProtectedVariantConfigPage : public ConfigPage {
 public:
  struct Ids {
    int inf;
    int main;
    int flash;
  };

  // The user sees only the locked protection boxes and CFG0 until trim mode was left once.
  void Initialise(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language) override;
  void Load(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language) override;
  // An unknown type only formats the labels again.
  void LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type);
  // A production file's user byte: CFG0 and the protection boxes it encodes.
  void ApplyFileConfig(std::uint8_t cfg0) override;

 protected:
  ProtectedVariantConfigPage(PageModel model, VariantOf variant_of, Ids ids);

 private:
  void LockProtection();

  VariantOf variant_of_;
  Ids ids_;
};

// Their trim pages: the type picks the title and the sections.
class VariantTrimPage : public TrimPage {
 public:
  void Load(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language) override;
  void LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type);

 protected:
  VariantTrimPage(PageModel model, VariantOf variant_of);

 private:
  VariantOf variant_of_;
};

}  // namespace workstation::chippages
