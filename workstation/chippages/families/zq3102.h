#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/config_page.h"
#include "workstation/chippages/trim_page.h"

namespace workstation::chippages {

// ZQ3102 (IC_type 2): nine configuration bytes CFG0..CFG8; the trim page's
// bytes 0..3 are CFG1..CFG4 and byte 4 is OSC_REG.
class Zq3102ConfigPage final : public ConfigPage {
 public:
  Zq3102ConfigPage();

  // A production file's user byte: CFG0 and the choices it encodes.
  void ApplyFileConfig(std::uint8_t cfg0) override;
  // The four user-byte boxes.
  void EnableChoices(bool enabled) override;

  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const override { return {bytes().begin(), bytes().end()}; }

 protected:
  void AfterLoad() override;
  void AfterChange(int control_id) override;

 private:
  void RebuildResistorList();
};

class Zq3102TrimPage final : public TrimPage {
 public:
  Zq3102TrimPage();
};

}  // namespace workstation::chippages
