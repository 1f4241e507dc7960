#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/ini/private_profile.h"
#include "common/text/language.h"
#include "workstation/chippages/chip_page.h"

namespace workstation::chippages {

class Zq3120ConfigPage;
class Zq3101ConfigPage;
class Zq3102ConfigPage;
class Zq3103ConfigPage;
class Zq3106ConfigPage;
class Mcu01ConfigPage;
class Mcu02ConfigPage;
class Mcu04ConfigPage;
class Zq3120TrimPage;
class Zq3101TrimPage;
class Zq3102TrimPage;
class Zq3103TrimPage;
class Zq3106TrimPage;
class Mcu01TrimPage;
class Mcu02TrimPage;
class Mcu04TrimPage;

enum class PageKind { kConfiguration, kTrim };

// The sixteen chip pages the programming page owns, created once in the
// order the window creates them, and the bytes the operations take from
// them for each IC_type.
class ChipPages {
 public:
  ChipPages();
  ~ChipPages();
  ChipPages(const ChipPages&) = delete;
  ChipPages& operator=(const ChipPages&) = delete;

  // The page shown for IC_type; nullptr for a type outside the catalogue.
  [[nodiscard]] ChipPage* Page(int IC_type, PageKind kind);
  [[nodiscard]] const ChipPage* Page(int IC_type, PageKind kind) const;
  // LoadSettings of that page, told the variant where the page serves several types.
  void Load(int IC_type, PageKind kind, const common::ini::PrivateProfile& parameters,
            common::text::Language language = common::text::Language::kChinese);

  // A production file's CFG0 (IC_type 1..7) moves the configuration page's
  // choices and locks them; reading an Intel HEX file frees them again.
  void ApplyFileConfig(int IC_type, std::uint8_t cfg0);
  void FreeFileConfig();
  // The configuration of an MCU02 chip (IC_type 10..12) as read back, CFG0..CFG13.
  void ApplyReadConfig(int IC_type, const std::array<std::uint8_t, 14>& config);
  // The ZQ3120 configuration page keeps the chip's words 0 and 1.
  [[nodiscard]] bool Zq3120Locked() const;

  // The configuration-word write: the first command's bytes, and for IC_type
  // 10..13 the second step's (empty otherwise).
  [[nodiscard]] std::vector<std::uint8_t> ConfigWordWrite(int IC_type) const;
  [[nodiscard]] std::vector<std::uint8_t> ConfigWordSecondStep(int IC_type) const;
  // The configuration stage of a one-click write (empty for IC_type 10..13).
  // ZQ3120 with its lock set keeps the chip's words 0 and 1 as read back.
  [[nodiscard]] std::vector<std::uint8_t> ConfigStage(int IC_type, std::span<const std::uint8_t> read_back) const;
  [[nodiscard]] std::vector<std::uint8_t> TrimWordWrite(int IC_type) const;
  // What a production file carries of the configuration (empty for 10..12,
  // whose trailer holds the anti-serial-code mode instead).
  [[nodiscard]] std::vector<std::uint8_t> ProductionFileBytes(int IC_type) const;

 private:
  struct Pages;
  std::unique_ptr<Pages> pages_;
};

}  // namespace workstation::chippages
