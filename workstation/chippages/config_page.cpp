/*
 * Default configuration-page behaviour: Initialise loads the settings and then hides the trim-only
 * fields, Load ignores type and language, and the one-click stage sends only byte 0.
 */
#include "workstation/chippages/config_page.h"

namespace workstation::chippages {

void ConfigPage::Initialise(const common::ini::PrivateProfile& parameters, int IC_type,
                            common::text::Language language) {
  Load(parameters, IC_type, language);
  ShowTrimFields(false);
}

void ConfigPage::Load(const common::ini::PrivateProfile& parameters, int /*IC_type*/,
                      common::text::Language /*language*/) {
  LoadSettings(parameters);
}

std::vector<std::uint8_t> ConfigPage::ConfigStageBytes(std::span<const std::uint8_t> /*read_back*/) const {
  return {ProductionFileByte()};
}

}  // namespace workstation::chippages
