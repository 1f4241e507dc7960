#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/chip_page.h"

namespace workstation::chippages {

// MCU04 (IC_type 13): bytes CFG0, CFG1..CFG25 and the password CFG30 at
// index 26. Only CFG0 and the password are ever shown; the trim-derived bytes
// reach this page through Parameters.ini alone.
class Mcu04ConfigPage final : public ChipPage {
 public:
  Mcu04ConfigPage();

  // First step of the configuration write: CFG1..CFG25, each followed by its complement.
  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const;
  // Second step: CFG0, then the password.
  [[nodiscard]] std::vector<std::uint8_t> ConfigSecondStepBytes() const;
  [[nodiscard]] std::uint8_t ProductionFileByte() const;

 private:
  // The trim-derived groups stay hidden for good, whatever trim mode does.
  using ChipPage::ShowTrimFields;
};

// Bytes CFG0..CFG9, CFG21..CFG25, TESTREG, OSCREG, PLDOREG, CFG30, then one
// selection flag (0 or 1) per byte in the same order.
class Mcu04TrimPage final : public ChipPage {
 public:
  Mcu04TrimPage();

  [[nodiscard]] std::vector<std::uint8_t> TrimWriteBytes() const { return {bytes().begin(), bytes().end()}; }

 protected:
  void AfterLoad() override;
};

}  // namespace workstation::chippages
