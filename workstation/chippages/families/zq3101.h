#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/config_page.h"
#include "workstation/chippages/trim_page.h"

namespace workstation::chippages {

// ZQ3101 (IC_type 1): seven configuration bytes CFG0..CFG6; the trim page's
// bytes 0..2 are CFG1..CFG3 and byte 3 is OSC_REG.
class Zq3101ConfigPage final : public ConfigPage {
 public:
  Zq3101ConfigPage();

  // A production file's user byte: CFG0 and the choices it encodes.
  void ApplyFileConfig(std::uint8_t cfg0) override;
  // The four user-byte boxes.
  void EnableChoices(bool enabled) override;

  // CFG0..CFG6 in the order the chip keeps them: ADC_AL (CFG5) before ADC_AH (CFG4).
  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const override;

 protected:
  void AfterLoad() override;
  void AfterChange(int control_id) override;

 private:
  void RebuildCsdList();
};

class Zq3101TrimPage final : public TrimPage {
 public:
  Zq3101TrimPage();
};

}  // namespace workstation::chippages
