#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/chip_page.h"

namespace orvik::chippages {

// The ZQ3105/ZQ3154/ZQ3107 group (IC_type 5) and ZQ3106 (7) share these
// pages; the type picks the title, the INI sections and the default of CFG5.
// Configuration bytes CFG0..CFG9; the trim page's bytes 0..3 are CFG1..CFG4
// and byte 4 is OSC_REG.
class CZQ3106Confg final : public ChipPage {
 public:
  CZQ3106Confg();

  // What the dialog's creation runs: the user sees only the locked
  // protection boxes and CFG0 until trim mode was left once.
  void Initialise(const common::ini::PrivateProfile& parameters, int ic_type);
  // An unknown type only formats the labels again.
  void LoadSettings(const common::ini::PrivateProfile& parameters, int ic_type);
  // A production file's user byte: CFG0 and the protection boxes it encodes.
  void ApplyFileConfig(std::uint8_t cfg0);

  // CFG0..CFG8: the configuration-word write sends nine bytes for these
  // chips (their ADC_B byte CFG9 is not among them).
  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const { return {bytes().begin(), bytes().begin() + 9}; }
  [[nodiscard]] std::uint8_t ProductionFileByte() const { return byte(0); }

 private:
  void LockProtection();
};

// Created without loading: its settings are read when trim mode is entered
// or the page is shown.
class CZQ3106Adt final : public ChipPage {
 public:
  CZQ3106Adt();

  void LoadSettings(const common::ini::PrivateProfile& parameters, int ic_type);

  [[nodiscard]] std::vector<std::uint8_t> TrimWriteBytes() const { return {bytes().begin(), bytes().end()}; }
};

}  // namespace orvik::chippages
