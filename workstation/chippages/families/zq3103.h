#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/families/variant_pages.h"

namespace orvik::chippages {

// ZQ3150 (IC_type 3), ZQ3160 (4) and ZQ3105W/ZQ3103 (6) share these pages;
// the type picks the title, the INI sections and the default of CFG5.
// Configuration bytes CFG0..CFG9; the trim page's bytes 0..3 are CFG1..CFG4
// and byte 4 is OSC_REG.
class CZQ3103Confg final : public ProtectedVariantConfigPage {
 public:
  CZQ3103Confg();

  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const { return {bytes().begin(), bytes().end()}; }
};

class CZQ3103Adt final : public VariantTrimPage {
 public:
  CZQ3103Adt();
};

}  // namespace orvik::chippages
