#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/text/language.h"
#include "workstation/chippages/chip_page.h"

namespace workstation::chippages {

// What both MCU01 pages (IC_type 8 and 9) share: the chip type enters bit 0
// of CFG1 and CFG2, CFG2 and CFG3 are always built from their fields, and the
// whole-byte trims are stored as bytes whose value is the list entry.
class Mcu01Page : public ChipPage {
 public:
  [[nodiscard]] int ic_type() const { return ic_type_; }

  // The control ids of the trim-derived fields and where CFG1 sits among the page's bytes.
  struct Fields {
    int vth, bg_lp, iref, ldo_drive, bor_vth, osc32k, osc1m, vd_h, vd_l;
    int cfg1;
  };

 protected:
  Mcu01Page(PageModel model, Fields fields);

  // The type's key set; the caller sets the title and reloads.
  void SelectType(int IC_type, bool trim_page);
  [[nodiscard]] int cfg(int n) const { return fields_.cfg1 + n - 1; }
  [[nodiscard]] const Fields& fields() const { return fields_; }

  void AfterLoad() override;
  void AfterChange(int control_id) override;

 private:
  Fields fields_;
  int ic_type_ = -1;
};

class Mcu01ConfigPage final : public Mcu01Page {
 public:
  Mcu01ConfigPage();

  // The only page that follows the program language; it also remembers the
  // Parameters.ini it came from, because every change is saved at once.
  void LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language);
  void SetLanguage(common::text::Language language);
  [[nodiscard]] const std::string& caption(int control_id) const;

  // CFG0, then CFG1..CFG7 each followed by its complement.
  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const;
  [[nodiscard]] std::uint8_t ProductionFileByte() const { return byte(0); }

 protected:
  void AfterChange(int control_id) override;

 private:
  std::optional<common::ini::PrivateProfile> parameters_;
  std::map<int, std::string> captions_;
};

class Mcu01TrimPage final : public Mcu01Page {
 public:
  Mcu01TrimPage();

  void LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type);

  // CFG1..CFG7, then OSC_REG.
  [[nodiscard]] std::vector<std::uint8_t> TrimWriteBytes() const { return {bytes().begin(), bytes().end()}; }

 protected:
  void AfterLoad() override;
  void AfterChange(int control_id) override;
};

}  // namespace workstation::chippages
