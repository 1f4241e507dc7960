#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "workstation/chippages/config_page.h"
#include "workstation/chippages/trim_page.h"

namespace workstation::chippages {

// MCU02 (IC_type 10, 11, 12): fourteen configuration bytes CFG0..CFG13, CFG10
// the main password and CFG11 the EEPROM selection. The chip type only
// changes the titles.
class Mcu02ConfigPage final : public ConfigPage {
 public:
  Mcu02ConfigPage();

  void Load(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language) override;
  void LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type);
  // A configuration read back from a chip: the bytes, and every choice as they encode it.
  void ApplyReadConfig(int IC_type, const std::array<std::uint8_t, 14>& cfg) override;

  // First step: CFG1..CFG9, CFG12, CFG13, each followed by its complement.
  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const override;
  // Second step: CFG0, the password CFG10 and the EEPROM selection CFG11.
  [[nodiscard]] std::vector<std::uint8_t> ConfigSecondStepBytes() const override;
  // The one-click write leaves the configuration words to their own write.
  [[nodiscard]] std::vector<std::uint8_t> ConfigStageBytes(std::span<const std::uint8_t> /*read_back*/) const override {
    return {};
  }
  // Their production files carry the anti-serial-code mode instead.
  [[nodiscard]] std::vector<std::uint8_t> ProductionFileBytes() const override { return {}; }

 protected:
  void AfterLoad() override;
  void AfterChange(int control_id) override;
};

// Bytes: CFG1..CFG7, OSC_REG, CFG12, CFG13, PW_REG.
class Mcu02TrimPage final : public TrimPage {
 public:
  Mcu02TrimPage();

  void Load(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language) override;
  void LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type);

 protected:
  void AfterLoad() override;
};

}  // namespace workstation::chippages
