#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/ini/private_profile.h"
#include "common/text/language.h"
#include "workstation/chippages/chip_page.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::chippages {

class ConfigPage;
class TrimPage;

enum class PageKind { kConfiguration, kTrim };

// The sixteen chip pages the programming page owns, a configuration page
// and a trim page per chip family, and the bytes the operations take from
// them for each IC_type.
class ChipPages {
 public:
  // Creates the pages in the order the window creates them; each runs its
  // initialisation with the chip type selected now.
  ChipPages(const common::ini::PrivateProfile& parameters, int IC_type,
            common::text::Language language = common::text::Language::kChinese);
  ~ChipPages();
  ChipPages(const ChipPages&) = delete;
  ChipPages& operator=(const ChipPages&) = delete;

  // The page shown for IC_type; nullptr for a type outside the catalogue.
  [[nodiscard]] ChipPage* Page(int IC_type, PageKind kind);
  [[nodiscard]] const ChipPage* Page(int IC_type, PageKind kind) const;
  // LoadSettings of that page, told the variant where the page serves several types.
  void Load(int IC_type, PageKind kind, const common::ini::PrivateProfile& parameters,
            common::text::Language language = common::text::Language::kChinese);

  // The program's language changed: pages that follow it change their texts.
  void SetLanguage(common::text::Language language);

  // A production file's CFG0 moves the choices of the configuration pages
  // that decode it and locks them; reading an Intel HEX file frees them again.
  void ApplyFileConfig(int IC_type, std::uint8_t cfg0);
  void FreeFileConfig();
  // A configuration read back from the chip, CFG0..CFG13, on the page that shows one (MCU02).
  void ApplyReadConfig(int IC_type, const std::array<std::uint8_t, 14>& config);
  // The ZQ3120 configuration page keeps the chip's words 0 and 1.
  [[nodiscard]] bool Zq3120Locked() const;

  // The configuration-word write: the first command's bytes, and the second
  // step's on the chips that take two (empty otherwise).
  [[nodiscard]] std::vector<std::uint8_t> ConfigWordWrite(int IC_type) const;
  [[nodiscard]] std::vector<std::uint8_t> ConfigWordSecondStep(int IC_type) const;
  // The configuration stage of a one-click write (empty where the words have
  // a write of their own). ZQ3120 with its lock set keeps the chip's words 0
  // and 1 as read back.
  [[nodiscard]] std::vector<std::uint8_t> ConfigStage(int IC_type, std::span<const std::uint8_t> read_back) const;
  [[nodiscard]] std::vector<std::uint8_t> TrimWordWrite(int IC_type) const;
  // What a production file carries of the configuration (empty for MCU02,
  // whose trailer holds the anti-serial-code mode instead).
  [[nodiscard]] std::vector<std::uint8_t> ProductionFileBytes(int IC_type) const;

 private:
  struct FamilyPages {
    std::unique_ptr<ConfigPage> config;
    std::unique_ptr<TrimPage> trim;
  };

  // The pages of IC_type's family; nullptr outside the catalogue.
  [[nodiscard]] const FamilyPages* Row(int IC_type) const;
  [[nodiscard]] FamilyPages* Row(int IC_type);
  [[nodiscard]] const ConfigPage* Config(int IC_type) const;
  [[nodiscard]] ConfigPage* Config(int IC_type);

  std::array<FamilyPages, shell::kChipFamilies> rows_;
};

}  // namespace workstation::chippages
