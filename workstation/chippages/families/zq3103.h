#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/families/variant_pages.h"

namespace workstation::chippages {

// ZQ3150 (IC_type 3), ZQ3160 (4) and ZQ3105W/ZQ3103 (6) share these pages;
// the type picks the title, the INI sections and the default of CFG5.
// Configuration bytes CFG0..CFG9; the trim page's bytes 0..3 are CFG1..CFG4
// and byte 4 is OSC_REG.
class Zq3103ConfigPage final : public ProtectedVariantConfigPage {
 public:
  Zq3103ConfigPage();

  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const override { return {bytes().begin(), bytes().end()}; }
};

class Zq3103TrimPage final : public VariantTrimPage {
 public:
  Zq3103TrimPage();
};

}  // namespace workstation::chippages
