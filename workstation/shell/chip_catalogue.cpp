/*
 * Holds the chip list as compile-time tables: fourteen entries, each pointing at one of eight
 * family rows and at shared bundles of programming and debugging facts. Entries reuse these
 * bundles and change only the variant bit through WithVariant, so the rows of one family differ in
 * just a few fields. Static assertions tie each table position to its IC_type or family enum
 * value, which lets FindChip and FamilyOf index directly instead of searching. FindChipByName
 * reads a chip name first as a whole number and otherwise as a label, ignoring case.
 */
#include "workstation/shell/chip_catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "common/text/ascii_case.h"

namespace workstation::shell {
namespace {

using enum ChipFamily;
using enum EepromKind;
using enum TrailerKind;

// Entries keep only a span over these arrays, so the arrays need static storage to outlive every
// ChipEntry that refers to them.
constexpr std::string_view kVx[] = {"vx"};
// Entries 10 to 12, which use the anti-serial trailer, list these three extensions; every other
// entry uses kVx alone.
constexpr std::string_view kAntiSerialExtensions[] = {"vx", "nvx", "mvx"};

// clang-format off
constexpr std::array<FamilyRow, kChipFamilies> kFamilies{{
    {kZq3120, "-", {"CZQ3120Confg", 131}, {"CZQ3120Adt", 135}, false},
    {kZq3101, "-", {"CZQ3101Confg", 132}, {"CZQ3101Adt", 136}, true},
    {kZq3102, "-", {"CZQ3102Confg", 133}, {"CZQ3102Adt", 137}, true},
    {kZq3103, "-", {"CZQ3103Confg", 145}, {"CZQ3103Adt", 147}, true},
    {kZq3106, "-", {"CZQ3106Confg", 173}, {"CZQ3106Adt", 174}, true},
    {kMcu01, "MCU01", {"CMCU01Confg", 175}, {"MCU01Adt", 176}, false},
    {kMcu02, "MCU02", {"CMCU02Confg", 185}, {"CMCU02Adt", 187}, false},
    {kMcu04, "MCU04", {"CMCU04", 207}, {"CMCU04_Adt", 208}, false},
}};  // clang-format on

// Entries share these checksum formats; the lower and upper variants differ only in the case of
// the hex digits printed.
constexpr std::string_view kOpenedLower = "打开文件的CheckSum值为：0x%08x";
constexpr std::string_view kOpenedUpper = "打开文件的CheckSum值为：0x%08X";
constexpr std::string_view kEnglishLower = "CheckSum Value：0x%08x";

// Production file name numbers: the checksum, then the configuration byte, each as zero-padded
// hex; for example, a checksum of 0x1234 and a byte of 5 give "0x00001234_0x05_".
constexpr std::string_view kNumbersLower = "0x%08x_0x%02x_";
// Carries the checksum alone and is used only by entries 10 to 12, whose trailer holds a mode
// rather than CFG0.
constexpr std::string_view kChecksumUpper = "0x%08X_";

using enum ConfigStage;
using enum DebugLink;
using enum FrameFamily;

// Programming: checks programming mode, reports a failed exit, checks the
// main erase, checks the information erase, configuration stage, steps of the
// configuration-word write, main password, serial code, variant bit.
constexpr ProgrammingFacts kZq3120Programming{false, false, false, false, kConfigWords, 0, false, false, {}};
constexpr ProgrammingFacts kZq3101Programming{false, false, false, false, kCfg0, 1, false, false, {}};
constexpr ProgrammingFacts kZq3102Programming{true, false, false, false, kCfg0, 1, false, false, {}};
// Shared by ZQ3150, ZQ3160 and ZQ3105W/ZQ3103, which differ only in the variant bit that
// WithVariant adds to each.
constexpr ProgrammingFacts kWordsProgramming{true, true, false, false, kCfg0, 1, false, false, {}};
// Used by the two kZq3106 entries; compared with kWordsProgramming, it also checks the information
// erase.
constexpr ProgrammingFacts kCheckedProgramming{true, true, true, true, kCfg0, 1, false, false, {}};
constexpr ProgrammingFacts kMcu01Programming{true, true, true, false, kCfg0, 1, false, false, {}};
// kMcu02Programming and kMcu04Programming differ only in serial_code, and both skip the
// configuration stage in favour of a two-step configuration-word write.
constexpr ProgrammingFacts kMcu02Programming{true, true, true, false, kNone, 2, true, true, {}};
constexpr ProgrammingFacts kMcu04Programming{true, true, true, false, kNone, 2, true, false, {}};

// Takes the facts by value, so the shared constant stays unchanged. Being constexpr, it can run
// inside the catalogue's initialiser; for example, entries 3 and 4 share kWordsProgramming and
// differ only in whether mask 0x02 must be set.
constexpr ProgrammingFacts WithVariant(ProgrammingFacts facts, VariantBit bit) {
  facts.variant_bit = bit;
  return facts;
}

// Debugging: link, link a failure names, frame family, touch lowers the
// count, key-flag column in saved data, CTK parameters.
constexpr DebugFacts kSerialDebug{kSerial, kSerial, kPlain, false, false, false};
// kIicDebug and kIicFallingDebug differ only in touch_lowers_count, which decides the sign of the
// differ value.
constexpr DebugFacts kIicDebug{kIic, kIic, kFlags24, false, true, true};
constexpr DebugFacts kIicFallingDebug{kIic, kIic, kFlags24, true, true, true};
constexpr DebugFacts kMcu02Debug{kIic, kIic, kFlags32, true, false, true};
// This chip is reached over IIC, yet a failed CMD_DEBUG_COMM names the serial link.
constexpr DebugFacts kMcu04Debug{kIic, kSerial, kFlags32, true, false, true};

// One row per chip-list entry, kept as a table to be read across: IC_type,
// label, family, page told the variant, EEPROM, image limit, checksum line,
// size message, production-file trailer, name prefix and extensions, plain
// read length, production-file name numbers and chip line, reload, programming, debugging.
// clang-format off
constexpr std::array<ChipEntry, 14> kCatalogue{{
    {0, "ZQ3120", kZq3120, false, kNoEeprom, 16382,
     "CheckSum Value：0x%08X", {"ZQ3120A不支持超过16k的文件!", "Error!The size of the file exceeds 16k!"},
     kTwoConfigBytes, "ZQ3120量产_", kVx, 0x3FFE, "0x%08x_", "IC_type = %d，芯片为ZQ3120系列",
     {true, {"ZQ3120A不支持超过16k的文件!"}, kOpenedLower}, kZq3120Programming, kSerialDebug},
    {1, "ZQ3101", kZq3101, false, kNoEeprom, 8191,
     kOpenedLower, {"ZQ3101A不支持超过8k的文件!"}, kConfigByte, "ZQ3101量产_", kVx, 0x1FFF,
     kNumbersLower, "IC_type = %d，芯片为ZQ3101系列",
     {true, {"ZQ3101A不支持超过8k的文件!"}, kOpenedLower}, kZq3101Programming, kSerialDebug},
    {2, "ZQ3102", kZq3102, false, kNoEeprom, 32704,
     kOpenedLower, {"ZQ3102A不支持超过32k的文件!"}, kConfigByte, "ZQ3102量产_", kVx, 0x7FC0,
     kNumbersLower, "IC_type = %d，芯片为ZQ3102系列",
     {true, {"ZQ3102A不支持超过32k的文件!"}, kOpenedLower}, kZq3102Programming, kSerialDebug},
    {3, "ZQ3150", kZq3103, true, kNoEeprom, 16320,
     kOpenedLower, {"ZQ3150不支持超过16k的文件!"}, kConfigByte, "ZQ3150量产_", kVx, 0x3FC0,
     kNumbersLower, "IC_type = %d，芯片为ZQ3150系列",
     {true, {"ZQ3150不支持超过16k的文件!"}, kOpenedLower}, WithVariant(kWordsProgramming, {0x02, false}), kIicDebug},
    {4, "ZQ3160", kZq3103, true, kNoEeprom, 32704,
     kOpenedLower, {"ZQ3160不支持超过32k的文件!"}, kConfigByte, "ZQ3160量产_", kVx, 0x7FC0,
     kNumbersLower, "IC_type = %d，芯片为ZQ3160系列",
     {true, {"ZQ3160不支持超过32k的文件!"}, kOpenedLower}, WithVariant(kWordsProgramming, {0x02, true}), kIicDebug},
    {5, "ZQ3105/54/07", kZq3106, true, kFlashBlock, 16320,
     kOpenedLower, {"ZQ3105/54/07不支持超过16k的文件!"}, kEepromBlockAndLength, "ZQ3105_3154_3107量产_", kVx, 0x3FC0,
     kNumbersLower, "IC_type = %d，芯片为ZQ3105/54/07系列",
     {true, {"ZQ3105/54/07不支持超过16k的文件!"}, kOpenedLower}, WithVariant(kCheckedProgramming, {0x01, false}),
     kIicDebug},
    {6, "ZQ3105W/ZQ3103", kZq3103, true, kNoEeprom, 16320,
     kOpenedLower, {"ZQ3105W/3103不支持超过16k的文件!"}, kConfigByte, "ZQ3105W_3103量产_", kVx, 0x3FC0,
     kNumbersLower, "IC_type = %d，芯片为ZQ3105W/3103系列",
     {true, {"ZQ3105W/3103不支持超过16k的文件!"}, kOpenedLower}, WithVariant(kWordsProgramming, {0x02, false}),
     kIicDebug},
    {7, "ZQ3106/2701/02A", kZq3106, true, kFlashBlock, 30656,
     kOpenedLower, {"ZQ3106不支持超过30k的文件!"}, kEepromBlockAndLength, "ZQ3106量产_", kVx, 0x77C0,
     kNumbersLower, "IC_type = %d，芯片为ZQ3106系列",
     {true, {"ZQ3106不支持超过30k的文件!"}, kOpenedLower}, WithVariant(kCheckedProgramming, {0x01, true}), kIicDebug},
    {8, "ZQ4902AM", kMcu01, false, kNoEeprom, 16320,
     kEnglishLower, {"ZQ4902AM不支持超过16k的文件!", "ZQ4902AM Error!The size of the file exceeds 16k!"},
     kConfigByte, "ZQ4902AM MP_", kVx, 0x3FC0, kNumbersLower, "IC_type = %d，芯片为ZQ4902AM系列",
     {false, {"ZQ4902AM不支持超过16k的文件!", "ZQ4902AM Error!The size of the file exceeds 16k!"}, kEnglishLower},
     WithVariant(kMcu01Programming, {0x01, true}), kIicFallingDebug},
    {9, "ZQ4802AM16", kMcu01, false, kNoEeprom, 16320,
     kEnglishLower, {"ZQ4802Am16不支持超过16k的文件!", "ZQ4802Am16 Error!The size of the file exceeds 16k!"},
     kConfigByte, "ZQ4802AM16 MP_", kVx, 0x3FC0, kNumbersLower, "IC_type = %d，芯片为ZQ4802AM16系列",
     {false, {"ZQ4802AM16不支持超过16k的文件!", "ZQ4802Am16 Error!The size of the file exceeds 16k!"}, kEnglishLower},
     WithVariant(kMcu01Programming, {0x01, false}), kIicFallingDebug},
    {10, "ZQ4905/ZQ4805", kMcu02, true, kEepromBuffers, 64512,
     kOpenedUpper, {"ZQ4905不支持超过63k的文件!"}, kAntiSerialMode, "QOR_ZQ4905_", kAntiSerialExtensions, 0xFBFF,
     kChecksumUpper, "IC_type = %d，芯片为ZQ4905,ZQ4904,ZQ4903系列",
     {false, {"ZQ4905不支持超过63k的文件!"}, kOpenedLower}, kMcu02Programming, kMcu02Debug},
    {11, "ZQ4904", kMcu02, true, kEepromBuffers, 49152,
     kOpenedUpper, {"ZQ4904不支持超过48k的文件!"}, kAntiSerialMode, "QOR_ZQ4905_", kAntiSerialExtensions, 0xBFFF,
     kChecksumUpper, "IC_type = %d，芯片为ZQ4905,ZQ4904,ZQ4903系列",
     {false, {"ZQ4904不支持超过48k的文件!"}, kOpenedLower}, kMcu02Programming, kMcu02Debug},
    {12, "ZQ4903/ZQ4803", kMcu02, true, kEepromBuffers, 32768,
     kOpenedUpper, {"ZQ4903不支持超过32k的文件!"}, kAntiSerialMode, "QOR_ZQ4905_", kAntiSerialExtensions, 0x7FFF,
     kChecksumUpper, "IC_type = %d，芯片为ZQ4905,ZQ4904,ZQ4903系列",
     {false, {"ZQ4903不支持超过32k的文件!"}, kOpenedLower}, kMcu02Programming, kMcu02Debug},
    {13, "ZQ4902BMXX", kMcu04, false, kEepromBuffers, 15360,
     kOpenedUpper, {"MCU04不支持超过15k的文件!"}, kConfigByte, "QOR_ZQ4902BMXX MP_", kVx, 0x4000,
     "0x%08X_0x%02X_", "IC_type = %d，芯片为ZQ4902BM系列",
     {false, {"MCU04不支持超过15k的文件!"}, kOpenedUpper}, kMcu04Programming, kMcu04Debug},
}};
// clang-format on

constexpr bool PositionsAreTypes() {
  // Runs at compile time: every entry's IC_type must equal its index, because FindChip reaches an
  // entry by indexing with the IC_type rather than by searching.
  for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
    if (kCatalogue[i].IC_type != static_cast<int>(i)) return false;
  }
  return true;
}
// Reordering the rows, or inserting one without renumbering, stops the build instead of silently
// mapping a stored IC_type to a different chip.
static_assert(PositionsAreTypes(), "the chip list position is the IC_type");

constexpr bool FamiliesInOrder() {
  for (std::size_t i = 0; i < kFamilies.size(); ++i) {
    // FamilyOf indexes by the enum value, so row i must hold the enumerator whose value is i.
    if (static_cast<std::size_t>(kFamilies[i].family) != i) return false;
  }
  return true;
}
static_assert(FamiliesInOrder(), "a family's row sits at its enum value");

}  // namespace

// A view over the static table, valid for the whole run of the program.
std::span<const ChipEntry> ChipCatalogue() { return kCatalogue; }

// No range check is made here: the family must be a declared enumerator, whose row the static
// assertion above places at its value.
const FamilyRow& FamilyOf(ChipFamily family) { return kFamilies[static_cast<std::size_t>(family)]; }

const ChipEntry* FindChip(int IC_type) {
  // Rejects both ends of the range: -1 and 14 each return nullptr, while 0 through 13 return that
  // row.
  if (IC_type < 0 || IC_type >= static_cast<int>(kCatalogue.size())) return nullptr;
  return &kCatalogue[static_cast<std::size_t>(IC_type)];
}

const ChipEntry* FindChipByLabel(std::string_view label) {
  // A linear scan that returns the first label equal to the name regardless of case; if nothing
  // matches, the result is nullptr.
  const auto found = std::find_if(kCatalogue.begin(), kCatalogue.end(), [&](const ChipEntry& entry) {
    return common::text::EqualsIgnoringCase(entry.label, label);
  });
  return found == kCatalogue.end() ? nullptr : &*found;
}

const ChipEntry* FindChipByName(std::string_view name) {
  int number = -1;
  // std::from_chars reads base-10 digits with an optional leading minus sign, and accepts neither
  // leading whitespace nor a plus sign.
  const auto [end, status] = std::from_chars(name.data(), name.data() + name.size(), number);
  // Only a number that fills the whole name counts: "7" gives entry 7, whereas "14" fully parses
  // and returns nullptr without trying labels.
  if (status == std::errc() && end == name.data() + name.size()) return FindChip(number);
  // Everything else is looked up as a label: a partial number such as "3abc", an out-of-range
  // value whose status is not errc(), or an empty name, which matches no label.
  return FindChipByLabel(name);
}

}  // namespace workstation::shell
