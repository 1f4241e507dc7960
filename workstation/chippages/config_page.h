#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "common/ini/private_profile.h"
#include "common/text/language.h"
#include "workstation/chippages/chip_page.h"

namespace workstation::chippages {

// A configuration page as the programming page uses it: how it starts and
// loads for a chip type, and the bytes each operation takes from it. The
// defaults are what most chips do; a family overrides where its chip differs.
class ConfigPage : public ChipPage {
 public:
  // What the dialog's creation runs, with the chip type selected then: the
  // settings, only the CFG0 group in view until trim mode was left, and the
  // boxes the page never lets a user change disabled.
  virtual void Initialise(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language);
  // LoadSettings, told the chip type where the page serves several.
  virtual void Load(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language);

  // The configuration-word write: its first command's bytes, and its second
  // step's where the chip takes two.
  [[nodiscard]] virtual std::vector<std::uint8_t> ConfigWriteBytes() const = 0;
  [[nodiscard]] virtual std::vector<std::uint8_t> ConfigSecondStepBytes() const { return {}; }
  // The configuration stage of a one-click write (the user byte); `read_back`
  // holds the chip's words as the write's configuration read gave them.
  [[nodiscard]] virtual std::vector<std::uint8_t> ConfigStageBytes(std::span<const std::uint8_t> read_back) const;
  // What a production file carries of the configuration (the user byte).
  [[nodiscard]] virtual std::vector<std::uint8_t> ProductionFileBytes() const { return {ProductionFileByte()}; }
  [[nodiscard]] std::uint8_t ProductionFileByte() const { return byte(0); }
  // Whether the configuration stage keeps the chip's own words 0 and 1.
  [[nodiscard]] virtual bool KeepsChipWords() const { return false; }

  // A production file's user byte: pages that decode it move their choices.
  virtual void ApplyFileConfig(std::uint8_t /*cfg0*/) {}
  // Locks (or frees) the user-byte choices while a production file is open.
  virtual void EnableChoices(bool /*enabled*/) {}
  // A configuration read back from the chip, CFG0..CFG13, on pages that show one.
  virtual void ApplyReadConfig(int /*IC_type*/, const std::array<std::uint8_t, 14>& /*config*/) {}

 protected:
  using ChipPage::ChipPage;
};

}  // namespace workstation::chippages
