#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/text/language.h"
#include "workstation/chippages/config_page.h"
#include "workstation/chippages/trim_page.h"

namespace workstation::chippages {

// The control ids of the MCU01 trim-derived fields, and where CFG1 sits among a page's bytes.
struct Mcu01Fields {
  int vth, bg_lp, iref, ldo_drive, bor_vth, osc32k, osc1m, vd_h, vd_l;
  int cfg1;
};

// What both MCU01 pages (IC_type 8 and 9) share: the chip type enters bit 0
// of CFG1 and CFG2, CFG2 and CFG3 are always built from their fields, and the
// whole-byte trims are stored as bytes whose value is the list entry. `Kind`
// is ConfigPage or TrimPage.
template <typename Kind>
class Mcu01Page : public Kind {
 public:
  [[nodiscard]] int ic_type() const { return ic_type_; }

 protected:
  Mcu01Page(PageModel model, Mcu01Fields fields);

  // The type's key set and variant bit; the caller sets the title and reloads.
  void SelectType(int IC_type);
  [[nodiscard]] int cfg(int n) const { return fields_.cfg1 + n - 1; }
  [[nodiscard]] const Mcu01Fields& fields() const { return fields_; }

  void AfterLoad() override;
  void AfterChange(int control_id) override;

 private:
  Mcu01Fields fields_;
  int ic_type_ = -1;
  bool variant_bit_ = false;
};

extern template class Mcu01Page<ConfigPage>;
extern template class Mcu01Page<TrimPage>;

class Mcu01ConfigPage final : public Mcu01Page<ConfigPage> {
 public:
  Mcu01ConfigPage();

  void Load(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language) override;
  // The only page that follows the program language; it also remembers the
  // Parameters.ini it came from, because every change is saved at once.
  void LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language);
  void SetLanguage(common::text::Language language) override;
  [[nodiscard]] const std::string& caption(int control_id) const override;

  // CFG0, then CFG1..CFG7 each followed by its complement.
  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const override;

 protected:
  void AfterChange(int control_id) override;

 private:
  std::optional<common::ini::PrivateProfile> parameters_;
  std::map<int, std::string> captions_;
};

// CFG1..CFG7, then OSC_REG.
class Mcu01TrimPage final : public Mcu01Page<TrimPage> {
 public:
  Mcu01TrimPage();

  // Its settings are first loaded when trim mode is entered or the page is shown.
  void Initialise(const common::ini::PrivateProfile& /*parameters*/, int /*IC_type*/,
                  common::text::Language /*language*/) override {}
  void Load(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language) override;
  void LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type);

 protected:
  void AfterLoad() override;
  void AfterChange(int control_id) override;
};

}  // namespace workstation::chippages
