#pragma once

#include <cstdint>
#include <vector>

#include "common/ini/private_profile.h"
#include "common/text/language.h"
#include "workstation/chippages/chip_page.h"

namespace workstation::chippages {

// A trim page as the programming page uses it: how it starts and loads for a
// chip type, and the bytes of the trim-word write.
class TrimPage : public ChipPage {
 public:
  // What the dialog's creation runs, with the chip type selected then.
  virtual void Initialise(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language) {
    Load(parameters, IC_type, language);
  }
  // LoadSettings, told the chip type where the page serves several.
  virtual void Load(const common::ini::PrivateProfile& parameters, int /*IC_type*/,
                    common::text::Language /*language*/) {
    LoadSettings(parameters);
  }

  // Every trim page sends all of its bytes, in page order.
  [[nodiscard]] std::vector<std::uint8_t> TrimWriteBytes() const { return {bytes().begin(), bytes().end()}; }

 protected:
  using ChipPage::ChipPage;
};

}  // namespace workstation::chippages
