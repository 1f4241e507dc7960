#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "workstation/chippages/config_page.h"
#include "workstation/chippages/trim_page.h"

namespace workstation::chippages {

// ZQ3120 (IC_type 0): three configuration bytes CFG0..CFG2; the trim page
// holds CFG0, CFG1 and OSC_REG.
class Zq3120ConfigPage final : public ConfigPage {
 public:
  Zq3120ConfigPage();

  // Its words go only with the one-click write: there is no configuration-word write of its own.
  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const override { return {}; }
  // CFG0..CFG2; with the lock set, words 0 and 1 are the chip's own as read back.
  [[nodiscard]] std::vector<std::uint8_t> ConfigStageBytes(std::span<const std::uint8_t> read_back) const override;
  // CFG_1, then CFG_0.
  [[nodiscard]] std::vector<std::uint8_t> ProductionFileBytes() const override;
  [[nodiscard]] bool KeepsChipWords() const override;

 protected:
  void AfterLoad() override;
  void AfterChange(int control_id) override;

 private:
  void ApplyLock();
};

class Zq3120TrimPage final : public TrimPage {
 public:
  Zq3120TrimPage();
};

}  // namespace workstation::chippages
