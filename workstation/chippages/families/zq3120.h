#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/chip_page.h"

namespace orvik::chippages {

// ZQ3120 (IC_type 0): three configuration bytes CFG0..CFG2; the trim page
// holds CFG0, CFG1 and OSC_REG. No production file carries a ZQ3120 byte.
class CZQ3120Confg final : public ChipPage {
 public:
  CZQ3120Confg();

  [[nodiscard]] bool locked() const;
  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const { return {bytes().begin(), bytes().end()}; }

 protected:
  void AfterLoad() override;
  void AfterChange(int control_id) override;

 private:
  void ApplyLock();
};

class CZQ3120Adt final : public ChipPage {
 public:
  CZQ3120Adt();
  [[nodiscard]] std::vector<std::uint8_t> TrimWriteBytes() const { return {bytes().begin(), bytes().end()}; }
};

}  // namespace orvik::chippages
