#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/chip_page.h"

namespace orvik::chippages {

// ZQ3102 (IC_type 2): nine configuration bytes CFG0..CFG8; the trim page's
// bytes 0..3 are CFG1..CFG4 and byte 4 is OSC_REG.
class CZQ3102Confg final : public ChipPage {
 public:
  CZQ3102Confg();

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

class CZQ3102Adt final : public ChipPage {
 public:
  CZQ3102Adt();
  [[nodiscard]] std::vector<std::uint8_t> TrimWriteBytes() const { return {bytes().begin(), bytes().end()}; }
};

}  // namespace orvik::chippages
