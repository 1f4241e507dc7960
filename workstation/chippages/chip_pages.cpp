/*
 * Builds and owns one configuration page and one trim page for each chip family, stored in rows_
 * at the family's enum value. The factory table kClasses picks each family's concrete page
 * classes, and kCreationOrder fixes the order in which the sixteen pages are created and
 * initialised. Every lookup maps an IC type to its family through shell::FindChip; an IC type it
 * does not know gives nullptr, an empty byte vector or no action. The language, file-config and
 * enable calls are forwarded to the pages, some to one family and some to all.
 */
#include "workstation/chippages/chip_pages.h"

#include "workstation/chippages/config_page.h"
#include "workstation/chippages/families/mcu01.h"
#include "workstation/chippages/families/mcu02.h"
#include "workstation/chippages/families/mcu04.h"
#include "workstation/chippages/families/zq3101.h"
#include "workstation/chippages/families/zq3102.h"
#include "workstation/chippages/families/zq3103.h"
#include "workstation/chippages/families/zq3106.h"
#include "workstation/chippages/families/zq3120.h"
#include "workstation/chippages/trim_page.h"

namespace workstation::chippages {
namespace {

using enum shell::ChipFamily;
using enum PageKind;

// These factories give each concrete page type a plain function pointer, so that the factories fit
// into the constexpr table below.
template <typename Page>
std::unique_ptr<ConfigPage> MakeConfig() {
  return std::make_unique<Page>();
}
template <typename Page>
std::unique_ptr<TrimPage> MakeTrim() {
  return std::make_unique<Page>();
}

// One row of factories per family.
struct FamilyClasses {
  shell::ChipFamily family;
  std::unique_ptr<ConfigPage> (*config)();
  std::unique_ptr<TrimPage> (*trim)();
};

// clang-format off
constexpr std::array<FamilyClasses, shell::kChipFamilies> kClasses{{
    {kZq3120, MakeConfig<Zq3120ConfigPage>, MakeTrim<Zq3120TrimPage>},
    {kZq3101, MakeConfig<Zq3101ConfigPage>, MakeTrim<Zq3101TrimPage>},
    {kZq3102, MakeConfig<Zq3102ConfigPage>, MakeTrim<Zq3102TrimPage>},
    {kZq3103, MakeConfig<Zq3103ConfigPage>, MakeTrim<Zq3103TrimPage>},
    {kZq3106, MakeConfig<Zq3106ConfigPage>, MakeTrim<Zq3106TrimPage>},
    {kMcu01, MakeConfig<Mcu01ConfigPage>, MakeTrim<Mcu01TrimPage>},
    {kMcu02, MakeConfig<Mcu02ConfigPage>, MakeTrim<Mcu02TrimPage>},
    {kMcu04, MakeConfig<Mcu04ConfigPage>, MakeTrim<Mcu04TrimPage>},
}};
// clang-format on

constexpr bool ClassesInFamilyOrder() {
  // Entry i must be the family whose enum value is i, so that kClasses[IndexOf(family)] picks that
  // family's classes; reordering the table fails to compile. With eight initialisers, this check
  // also holds kChipFamilies to eight.
  for (std::size_t i = 0; i < kClasses.size(); ++i) {
    if (static_cast<std::size_t>(kClasses[i].family) != i) return false;
  }
  return true;
}
static_assert(ClassesInFamilyOrder(), "a family's pages sit at its enum value");

// One step of construction: which family, and which of its two pages.
struct Creation {
  shell::ChipFamily family;
  PageKind kind;
};

// The window's order (dialogs 131, 132, 133, 145, 173, 175, 185, 135, 136,
// 137, 147, 174, 176, 187, 207, 208): each page initialises as it is created.
constexpr Creation kCreationOrder[] = {
    {kZq3120, kConfiguration}, {kZq3101, kConfiguration}, {kZq3102, kConfiguration}, {kZq3103, kConfiguration},
    {kZq3106, kConfiguration}, {kMcu01, kConfiguration},  {kMcu02, kConfiguration},  {kZq3120, kTrim},
    {kZq3101, kTrim},          {kZq3102, kTrim},          {kZq3103, kTrim},          {kZq3106, kTrim},
    {kMcu01, kTrim},           {kMcu02, kTrim},           {kMcu04, kConfiguration},  {kMcu04, kTrim},
};

// The enum value is the row index in both rows_ and kClasses, which the static_assert above keeps
// true for kClasses.
std::size_t IndexOf(shell::ChipFamily family) { return static_cast<std::size_t>(family); }

}  // namespace

ChipPages::ChipPages(const common::ini::PrivateProfile& parameters, int IC_type, common::text::Language language) {
  // Pages are built in kCreationOrder, not row order, and each is initialised before the next one
  // exists. The sixteen entries give each of the eight families one page of each kind, which later
  // loops over rows_ rely on.
  for (const auto& [family, kind] : kCreationOrder) {
    FamilyPages& row = rows_[IndexOf(family)];
    const FamilyClasses& classes = kClasses[IndexOf(family)];
    if (kind == kConfiguration) {
      row.config = classes.config();
      // Every page receives the same parameters, IC type and language it was constructed with.
      row.config->Initialise(parameters, IC_type, language);
    } else {
      row.trim = classes.trim();
      row.trim->Initialise(parameters, IC_type, language);
    }
  }
}

ChipPages::~ChipPages() = default;

const ChipPages::FamilyPages* ChipPages::Row(int IC_type) const {
  // An IC type that FindChip does not know gives no row, and the callers below turn that into
  // nullptr, an empty vector or no action.
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  return chip != nullptr ? &rows_[IndexOf(chip->family)] : nullptr;
}

ChipPages::FamilyPages* ChipPages::Row(int IC_type) {
  // The non-const overloads reuse the const lookup and remove const from its result.
  return const_cast<FamilyPages*>(static_cast<const ChipPages*>(this)->Row(IC_type));
}

const ConfigPage* ChipPages::Config(int IC_type) const {
  const FamilyPages* row = Row(IC_type);
  return row != nullptr ? row->config.get() : nullptr;
}

ConfigPage* ChipPages::Config(int IC_type) {
  return const_cast<ConfigPage*>(static_cast<const ChipPages*>(this)->Config(IC_type));
}

const ChipPage* ChipPages::Page(int IC_type, PageKind kind) const {
  const FamilyPages* row = Row(IC_type);
  if (row == nullptr) return nullptr;
  // The cast gives both branches the common type ChipPage.
  return kind == kConfiguration ? static_cast<const ChipPage*>(row->config.get()) : row->trim.get();
}

ChipPage* ChipPages::Page(int IC_type, PageKind kind) {
  return const_cast<ChipPage*>(static_cast<const ChipPages*>(this)->Page(IC_type, kind));
}

void ChipPages::Load(int IC_type, PageKind kind, const common::ini::PrivateProfile& parameters,
                     common::text::Language language) {
  FamilyPages* row = Row(IC_type);
  if (row == nullptr) return;
  if (kind == kConfiguration) {
    row->config->Load(parameters, IC_type, language);
  } else {
    row->trim->Load(parameters, IC_type, language);
  }
}

void ChipPages::SetLanguage(common::text::Language language) {
  for (const FamilyPages& row : rows_) {
    // No null checks: this relies on the constructor having filled both pages of every row.
    row.config->SetLanguage(language);
    row.trim->SetLanguage(language);
  }
}

void ChipPages::ApplyFileConfig(int IC_type, std::uint8_t cfg0) {
  if (ConfigPage* page = Config(IC_type)) {
    page->ApplyFileConfig(cfg0);
    // The file's config word is applied and the page's choices are then disabled. FreeFileConfig
    // enables them again on every family's configuration page, not just this one.
    page->EnableChoices(false);
  }
}

void ChipPages::FreeFileConfig() {
  for (const FamilyPages& row : rows_) row.config->EnableChoices(true);
}

void ChipPages::ApplyReadConfig(int IC_type, const std::array<std::uint8_t, 14>& config) {
  if (ConfigPage* page = Config(IC_type)) page->ApplyReadConfig(IC_type, config);
}

// Always asks the ZQ3120 configuration row, whatever chip is current.
bool ChipPages::Zq3120Locked() const { return rows_[IndexOf(kZq3120)].config->KeepsChipWords(); }

std::vector<std::uint8_t> ChipPages::ConfigWordWrite(int IC_type) const {
  const ConfigPage* page = Config(IC_type);
  // An unknown IC type gives an empty vector here and in the byte accessors below.
  return page != nullptr ? page->ConfigWriteBytes() : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> ChipPages::ConfigWordSecondStep(int IC_type) const {
  const ConfigPage* page = Config(IC_type);
  return page != nullptr ? page->ConfigSecondStepBytes() : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> ChipPages::ConfigStage(int IC_type, std::span<const std::uint8_t> read_back) const {
  const ConfigPage* page = Config(IC_type);
  return page != nullptr ? page->ConfigStageBytes(read_back) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> ChipPages::TrimWordWrite(int IC_type) const {
  const FamilyPages* row = Row(IC_type);
  // Unlike the configuration accessors, this goes through the row's trim page.
  return row != nullptr ? row->trim->TrimWriteBytes() : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> ChipPages::ProductionFileBytes(int IC_type) const {
  const ConfigPage* page = Config(IC_type);
  return page != nullptr ? page->ProductionFileBytes() : std::vector<std::uint8_t>{};
}

}  // namespace workstation::chippages
