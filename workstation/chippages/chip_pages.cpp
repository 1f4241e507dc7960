#include "workstation/chippages/chip_pages.h"

#include <optional>

#include "workstation/chippages/families/mcu01.h"
#include "workstation/chippages/families/mcu02.h"
#include "workstation/chippages/families/mcu04.h"
#include "workstation/chippages/families/zq3101.h"
#include "workstation/chippages/families/zq3102.h"
#include "workstation/chippages/families/zq3103.h"
#include "workstation/chippages/families/zq3106.h"
#include "workstation/chippages/families/zq3120.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::chippages {
namespace {

using Family = shell::ChipFamily;

// The page pair of an IC_type's family; nullopt outside the catalogue.
std::optional<Family> FamilyOf(int IC_type) {
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  return chip != nullptr ? std::optional(chip->family) : std::nullopt;
}
// Stands for "no family" in the switches below: no case matches it.
constexpr auto kNoPages = static_cast<Family>(shell::kChipFamilies);

}  // namespace

// Members in the order the programming page creates the pages: the
// configuration pages, then the trim pages.
struct ChipPages::Pages {
  Zq3120ConfigPage zq3120;
  Zq3101ConfigPage zq3101;
  Zq3102ConfigPage zq3102;
  Zq3103ConfigPage zq3103;
  Zq3106ConfigPage zq3106;
  Mcu01ConfigPage mcu01;
  Mcu02ConfigPage mcu02;
  Zq3120TrimPage zq3120_trim;
  Zq3101TrimPage zq3101_trim;
  Zq3102TrimPage zq3102_trim;
  Zq3103TrimPage zq3103_trim;
  Zq3106TrimPage zq3106_trim;
  Mcu01TrimPage mcu01_trim;
  Mcu02TrimPage mcu02_trim;
  Mcu04ConfigPage mcu04;
  Mcu04TrimPage mcu04_trim;
};

ChipPages::ChipPages() : pages_(std::make_unique<Pages>()) {}
ChipPages::~ChipPages() = default;

const ChipPage* ChipPages::Page(int IC_type, PageKind kind) const {
  const bool trim = kind == PageKind::kTrim;
  const Pages& p = *pages_;
  switch (FamilyOf(IC_type).value_or(kNoPages)) {
    case Family::kZq3120:
      return trim ? static_cast<const ChipPage*>(&p.zq3120_trim) : &p.zq3120;
    case Family::kZq3101:
      return trim ? static_cast<const ChipPage*>(&p.zq3101_trim) : &p.zq3101;
    case Family::kZq3102:
      return trim ? static_cast<const ChipPage*>(&p.zq3102_trim) : &p.zq3102;
    case Family::kZq3103:
      return trim ? static_cast<const ChipPage*>(&p.zq3103_trim) : &p.zq3103;
    case Family::kZq3106:
      return trim ? static_cast<const ChipPage*>(&p.zq3106_trim) : &p.zq3106;
    case Family::kMcu01:
      return trim ? static_cast<const ChipPage*>(&p.mcu01_trim) : &p.mcu01;
    case Family::kMcu02:
      return trim ? static_cast<const ChipPage*>(&p.mcu02_trim) : &p.mcu02;
    case Family::kMcu04:
      return trim ? static_cast<const ChipPage*>(&p.mcu04_trim) : &p.mcu04;
  }
  return nullptr;
}

ChipPage* ChipPages::Page(int IC_type, PageKind kind) {
  return const_cast<ChipPage*>(static_cast<const ChipPages*>(this)->Page(IC_type, kind));
}

void ChipPages::Load(int IC_type, PageKind kind, const common::ini::PrivateProfile& parameters,
                     common::text::Language language) {
  const bool trim = kind == PageKind::kTrim;
  Pages& p = *pages_;
  switch (FamilyOf(IC_type).value_or(kNoPages)) {
    case Family::kZq3120:
      return trim ? p.zq3120_trim.LoadSettings(parameters) : p.zq3120.LoadSettings(parameters);
    case Family::kZq3101:
      return trim ? p.zq3101_trim.LoadSettings(parameters) : p.zq3101.LoadSettings(parameters);
    case Family::kZq3102:
      return trim ? p.zq3102_trim.LoadSettings(parameters) : p.zq3102.LoadSettings(parameters);
    case Family::kZq3103:
      return trim ? p.zq3103_trim.LoadSettings(parameters, IC_type) : p.zq3103.LoadSettings(parameters, IC_type);
    case Family::kZq3106:
      return trim ? p.zq3106_trim.LoadSettings(parameters, IC_type) : p.zq3106.LoadSettings(parameters, IC_type);
    case Family::kMcu01:
      return trim ? p.mcu01_trim.LoadSettings(parameters, IC_type)
                  : p.mcu01.LoadSettings(parameters, IC_type, language);
    case Family::kMcu02:
      return trim ? p.mcu02_trim.LoadSettings(parameters, IC_type) : p.mcu02.LoadSettings(parameters, IC_type);
    case Family::kMcu04:
      return trim ? p.mcu04_trim.LoadSettings(parameters) : p.mcu04.LoadSettings(parameters);
  }
}

void ChipPages::ApplyFileConfig(int IC_type, std::uint8_t cfg0) {
  Pages& p = *pages_;
  switch (FamilyOf(IC_type).value_or(kNoPages)) {
    case Family::kZq3101:
      p.zq3101.ApplyFileConfig(cfg0);
      return p.zq3101.EnableChoices(false);
    case Family::kZq3102:
      p.zq3102.ApplyFileConfig(cfg0);
      return p.zq3102.EnableChoices(false);
    case Family::kZq3103:
      return p.zq3103.ApplyFileConfig(cfg0);
    case Family::kZq3106:
      return p.zq3106.ApplyFileConfig(cfg0);
    default:  // the others only report the byte
      return;
  }
}

void ChipPages::FreeFileConfig() {
  pages_->zq3101.EnableChoices(true);
  pages_->zq3102.EnableChoices(true);
}

void ChipPages::ApplyReadConfig(int IC_type, const std::array<std::uint8_t, 14>& config) {
  if (FamilyOf(IC_type) == Family::kMcu02) pages_->mcu02.ApplyReadConfig(IC_type, config);
}

bool ChipPages::Zq3120Locked() const { return pages_->zq3120.locked(); }

std::vector<std::uint8_t> ChipPages::ConfigWordWrite(int IC_type) const {
  const Pages& p = *pages_;
  switch (FamilyOf(IC_type).value_or(kNoPages)) {
    case Family::kZq3101:
      return p.zq3101.ConfigWriteBytes();
    case Family::kZq3102:
      return p.zq3102.ConfigWriteBytes();
    case Family::kZq3103:
      return p.zq3103.ConfigWriteBytes();
    case Family::kZq3106:
      return p.zq3106.ConfigWriteBytes();
    case Family::kMcu01:
      return p.mcu01.ConfigWriteBytes();
    case Family::kMcu02:
      return p.mcu02.ConfigWriteBytes();
    case Family::kMcu04:
      return p.mcu04.ConfigWriteBytes();
    case Family::kZq3120:  // its words go only with the one-click write
      return {};
  }
  return {};
}

std::vector<std::uint8_t> ChipPages::ConfigWordSecondStep(int IC_type) const {
  switch (FamilyOf(IC_type).value_or(kNoPages)) {
    case Family::kMcu02:
      return pages_->mcu02.ConfigSecondStepBytes();
    case Family::kMcu04:
      return pages_->mcu04.ConfigSecondStepBytes();
    default:
      return {};
  }
}

std::vector<std::uint8_t> ChipPages::ConfigStage(int IC_type, std::span<const std::uint8_t> read_back) const {
  const Pages& p = *pages_;
  switch (FamilyOf(IC_type).value_or(kNoPages)) {
    case Family::kZq3120: {
      auto bytes = p.zq3120.ConfigWriteBytes();
      // The lock keeps the chip's own words 0 and 1; only CFG2 comes from the page.
      if (p.zq3120.locked() && read_back.size() >= 2) std::copy_n(read_back.begin(), 2, bytes.begin());
      return bytes;
    }
    case Family::kMcu02:
    case Family::kMcu04:
      return {};
    default:
      return ProductionFileBytes(IC_type);
  }
}

std::vector<std::uint8_t> ChipPages::TrimWordWrite(int IC_type) const {
  const Pages& p = *pages_;
  switch (FamilyOf(IC_type).value_or(kNoPages)) {
    case Family::kZq3120:
      return p.zq3120_trim.TrimWriteBytes();
    case Family::kZq3101:
      return p.zq3101_trim.TrimWriteBytes();
    case Family::kZq3102:
      return p.zq3102_trim.TrimWriteBytes();
    case Family::kZq3103:
      return p.zq3103_trim.TrimWriteBytes();
    case Family::kZq3106:
      return p.zq3106_trim.TrimWriteBytes();
    case Family::kMcu01:
      return p.mcu01_trim.TrimWriteBytes();
    case Family::kMcu02:
      return p.mcu02_trim.TrimWriteBytes();
    case Family::kMcu04:
      return p.mcu04_trim.TrimWriteBytes();
  }
  return {};
}

std::vector<std::uint8_t> ChipPages::ProductionFileBytes(int IC_type) const {
  const Pages& p = *pages_;
  switch (FamilyOf(IC_type).value_or(kNoPages)) {
    case Family::kZq3120:
      return {p.zq3120.byte(1), p.zq3120.byte(0)};  // CFG_1, then CFG_0
    case Family::kZq3101:
      return {p.zq3101.ProductionFileByte()};
    case Family::kZq3102:
      return {p.zq3102.ProductionFileByte()};
    case Family::kZq3103:
      return {p.zq3103.ProductionFileByte()};
    case Family::kZq3106:
      return {p.zq3106.ProductionFileByte()};
    case Family::kMcu01:
      return {p.mcu01.ProductionFileByte()};
    case Family::kMcu04:
      return {p.mcu04.ProductionFileByte()};
    case Family::kMcu02:  // their trailer holds the anti-serial-code mode
      return {};
  }
  return {};
}

}  // namespace workstation::chippages
