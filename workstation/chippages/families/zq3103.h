#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/chip_page.h"

namespace orvik::chippages {

// ZQ3150 (IC_type 3), ZQ3160 (4) and ZQ3105W/ZQ3103 (6) share these pages;
// the type picks the title, the INI sections and the default of CFG5.
// Configuration bytes CFG0..CFG9; the trim page's bytes 0..3 are CFG1..CFG4
// and byte 4 is OSC_REG.
class CZQ3103Confg final : public ChipPage {
 public:
  CZQ3103Confg();

  // What the dialog's creation runs: the user sees only the locked
  // protection boxes and CFG0 until trim mode was left once.
  void Initialise(const common::ini::PrivateProfile& parameters, int ic_type);
  // An unknown type only formats the labels again.
  void LoadSettings(const common::ini::PrivateProfile& parameters, int ic_type);
  // A production file's user byte: CFG0 and the protection boxes it encodes.
  void ApplyFileConfig(std::uint8_t cfg0);

  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const { return {bytes().begin(), bytes().end()}; }
  [[nodiscard]] std::uint8_t ProductionFileByte() const { return byte(0); }

 private:
  void LockProtection();
};

class CZQ3103Adt final : public ChipPage {
 public:
  CZQ3103Adt();

  void LoadSettings(const common::ini::PrivateProfile& parameters, int ic_type);

  [[nodiscard]] std::vector<std::uint8_t> TrimWriteBytes() const { return {bytes().begin(), bytes().end()}; }
};

}  // namespace orvik::chippages
