#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/chip_page.h"

namespace workstation::chippages {

// ZQ3120 (IC_type 0): three configuration bytes CFG0..CFG2; the trim page
// holds CFG0, CFG1 and OSC_REG. No production file carries a ZQ3120 byte.
class Zq3120ConfigPage final : public ChipPage {
 public:
  Zq3120ConfigPage();

  [[nodiscard]] bool locked() const;
  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const { return {bytes().begin(), bytes().end()}; }

 protected:
  void AfterLoad() override;
  void AfterChange(int control_id) override;

 private:
  void ApplyLock();
};

class Zq3120TrimPage final : public ChipPage {
 public:
  Zq3120TrimPage();
  [[nodiscard]] std::vector<std::uint8_t> TrimWriteBytes() const { return {bytes().begin(), bytes().end()}; }
};

}  // namespace workstation::chippages
