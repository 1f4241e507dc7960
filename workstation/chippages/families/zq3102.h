#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/chip_page.h"

namespace workstation::chippages {

// ZQ3102 (IC_type 2): nine configuration bytes CFG0..CFG8; the trim page's
// bytes 0..3 are CFG1..CFG4 and byte 4 is OSC_REG.
class Zq3102ConfigPage final : public ChipPage {
 public:
  Zq3102ConfigPage();

  // A production file's user byte: CFG0 and the choices it encodes.
  void ApplyFileConfig(std::uint8_t cfg0);
  // Locks (or frees) the four user-byte boxes while a production file is open.
  void EnableChoices(bool enabled);

  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const { return {bytes().begin(), bytes().end()}; }
  // The user byte a production file carries.
  [[nodiscard]] std::uint8_t ProductionFileByte() const { return byte(0); }

 protected:
  void AfterLoad() override;
  void AfterChange(int control_id) override;

 private:
  void RebuildResistorList();
};

class Zq3102TrimPage final : public ChipPage {
 public:
  Zq3102TrimPage();
  [[nodiscard]] std::vector<std::uint8_t> TrimWriteBytes() const { return {bytes().begin(), bytes().end()}; }
};

}  // namespace workstation::chippages
