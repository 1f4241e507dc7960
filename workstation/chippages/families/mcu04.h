#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "workstation/chippages/config_page.h"
#include "workstation/chippages/trim_page.h"

namespace workstation::chippages {

// MCU04 (IC_type 13): bytes CFG0, CFG1..CFG25 and the password CFG30 at
// index 26. Only CFG0 and the password are ever shown; the trim-derived bytes
// reach this page through Parameters.ini alone.
class Mcu04ConfigPage final : public ConfigPage {
 public:
  Mcu04ConfigPage();

  // First step of the configuration write: CFG1..CFG25, each followed by its complement.
  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const override;
  // Second step: CFG0, then the password.
  [[nodiscard]] std::vector<std::uint8_t> ConfigSecondStepBytes() const override;
  // The one-click write leaves the configuration words to their own write.
  [[nodiscard]] std::vector<std::uint8_t> ConfigStageBytes(std::span<const std::uint8_t> /*read_back*/) const override {
    return {};
  }

 private:
  // The trim-derived groups stay hidden for good, whatever trim mode does.
  void ShowTrimFields(bool show) override;
};

// Bytes CFG0..CFG9, CFG21..CFG25, TESTREG, OSCREG, PLDOREG, CFG30, then one
// selection flag (0 or 1) per byte in the same order.
class Mcu04TrimPage final : public TrimPage {
 public:
  Mcu04TrimPage();

 protected:
  void AfterLoad() override;
};

}  // namespace workstation::chippages
