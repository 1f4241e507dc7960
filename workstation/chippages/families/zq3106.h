#pragma once

#include <cstdint>
#include <vector>

#include "workstation/chippages/families/variant_pages.h"

namespace workstation::chippages {

// The ZQ3105/ZQ3154/ZQ3107 group (IC_type 5) and ZQ3106 (7) share these
// pages; the type picks the title, the INI sections and the default of CFG5.
// Configuration bytes CFG0..CFG9; the trim page's bytes 0..3 are CFG1..CFG4
// and byte 4 is OSC_REG.
class Zq3106ConfigPage final : public ProtectedVariantConfigPage {
 public:
  Zq3106ConfigPage();

  // CFG0..CFG8: the configuration-word write sends nine bytes for these
  // chips (their ADC_B byte CFG9 is not among them).
  [[nodiscard]] std::vector<std::uint8_t> ConfigWriteBytes() const override {
    return {bytes().begin(), bytes().begin() + 9};
  }
};

class Zq3106TrimPage final : public VariantTrimPage {
 public:
  Zq3106TrimPage();

  // Its settings are first loaded when trim mode is entered or the page is shown.
  void Initialise(const common::ini::PrivateProfile& /*parameters*/, int /*IC_type*/,
                  common::text::Language /*language*/) override {}
};

}  // namespace workstation::chippages
