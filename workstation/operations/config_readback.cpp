/*
 * Checks the answer to a configuration read for the selected chip. CheckConfigReadBack looks up
 * the chip and calls the check for its family from a table. Each check appends its display lines
 * to `lines` in order and then decides whether the read-back is good. A good result keeps the
 * answer's bytes from R[2] up to a family-specific last index. A failed check returns a default
 * ConfigReadBack, except MCU02, which still returns the words it decoded. VariantMatches compares
 * one word's variant bit with what the chip catalogue expects.
 */
#include "workstation/operations/config_readback.h"

#include <algorithm>
#include <array>

#include "workstation/operations/operation_texts.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::operations {
namespace {

using common::hid::Report;
using common::text::Format;
using common::text::Language;

// Values of the answer's result byte.
constexpr std::uint8_t kGood = 1;
constexpr std::uint8_t kAdapterError = 2;
constexpr std::uint8_t kWrongChip = 3;

// R[2] through R[last] inclusive: Kept(r, 16) holds 15 bytes and Kept(r, 23) holds 22.
std::vector<std::uint8_t> Kept(const Report& answer, std::size_t last) {
  return {answer.begin() + 2, answer.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

ConfigReadBack Good(std::vector<std::uint8_t> kept) {
  ConfigReadBack read;
  read.good = true;
  read.kept = std::move(kept);
  return read;
}

ConfigReadBack Zq3120(const Report& r, const ReadBackContext& context, Lines& lines) {
  lines.push_back(FormatPick(texts::kStageReadBack, r, 2, 3));
  // Word 1 (R[3]) must be 0x87 or 0xC7; without the lock a mismatch only adds a line, and the
  // check goes on.
  if (r[3] != 0x87 && r[3] != 0xC7) {
    lines.emplace_back(texts::kZq3120Word1Bad);
    // With the lock the chip's own words would be written back: stop here.
    if (context.zq3120_locked) return {};
  }
  AppendCrcLines(lines, r, 5, 2);
  // The result byte R[19] only chooses the line here; the words are kept whichever it is.
  lines.emplace_back(r[19] == kGood ? texts::kConfigCrcOk.zh : texts::kConfigCrcBad.zh);
  return Good(Kept(r, 16));
}

// ZQ3101, ZQ3102 and the ZQ3103/ZQ3106 groups: word 0, the other words, CRCs.
ConfigReadBack PlainWords(const Report& r, const ReadBackContext& context, Lines& lines) {
  struct Shape {
    std::string_view word0;
    std::string_view words;
    std::size_t count;
    std::size_t crcs;
  };
  static constexpr Shape kZq3101{"编程器:读回配置字0: 0x%02x",
                                 "编程器:读回配置字1-6:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 6, 3};
  static constexpr Shape kZq3102{"读回配置字0: 0x%02x",
                                 "读回配置字1-8:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 8, 4};
  static constexpr Shape kNineWords{
      "读回配置字0: 0x%02x", "读回配置字1-9:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 9, 4};
  // FindChip is not checked for null because this is reached only through CheckConfigReadBack,
  // which has already returned on an unknown chip.
  const auto family = shell::FindChip(context.IC_type)->family;
  const Shape& shape = family == shell::ChipFamily::kZq3101   ? kZq3101
                       : family == shell::ChipFamily::kZq3102 ? kZq3102
                                                              : kNineWords;

  // Word 0 is R[2] and the other words follow from R[3], with the CRCs right after them: ZQ3101
  // has words R[3..8] and CRCs R[9..11], and the nine-word layout has words R[3..11] and CRCs
  // R[12..15].
  lines.push_back(Format(shape.word0, r[2]));
  lines.push_back(FormatPick(shape.words, r, 3, shape.count));
  AppendCrcLines(lines, r, 3 + shape.count, shape.crcs);
  // The variant bit is tested in word 5 (R[7]).
  if (r[19] != kGood || !VariantMatches(context.IC_type, r[7])) {
    lines.emplace_back(texts::kConfigCrcBad.zh);
    return {};
  }
  lines.emplace_back(texts::kConfigCrcOk.zh);
  return Good(Kept(r, 16));
}

ConfigReadBack Mcu01(const Report& r, const ReadBackContext& context, Lines& lines) {
  const bool english = context.language == Language::kEnglish;
  lines.push_back(Format(english ? "Read Config0: 0x%02x" : "读回配置字0: 0x%02x", r[2]));
  // Words alternate with their complements: word i is at R[1 + 2i] and its complement just after
  // it, so words 1-7 are R[3], R[5] … R[15].
  lines.push_back(FormatPick(english ? "Read Config1-7:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x"
                                     : "读回配置字1-7:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x",
                             r, 3, 7, 2));
  lines.push_back(FormatPick(english ? "Config Inverse Code1-7:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x"
                                     : "读回配置字取反码1-7:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x",
                             r, 4, 7, 2));
  for (int i = 0; i < 7; ++i) {
    lines.push_back(
        Format(english ? "Config CRC%d: 0x%02x" : texts::kCrcLine, i + 1, r[17 + static_cast<std::size_t>(i)]));
  }
  // A wrong chip is tested before the result code, so it gets its own lines, including the chip
  // type read from R[25] and R[24].
  if (r[27] == kWrongChip) {
    lines.push_back(Format(texts::kMcu01ChipType.Pick(context.language), r[25], r[24]));
    lines.emplace_back(texts::kMcu01WrongChip.Pick(context.language));
    return {};
  }
  // The variant bit is tested in word 1 (R[3]).
  if (r[27] != kGood || !VariantMatches(context.IC_type, r[3])) {
    lines.emplace_back(texts::kMcu01CrcBad.Pick(context.language));
    return {};
  }
  lines.emplace_back(texts::kMcu01CrcOk.Pick(context.language));
  return Good(Kept(r, 16));
}

// The result byte of the MCU02 and MCU04 read-backs.
bool ResultGood(std::uint8_t result, Lines& lines) {
  switch (result) {
    case kGood:
      lines.emplace_back(texts::kCrcAndInverseOk);
      return true;
    case kWrongChip:
      lines.emplace_back(texts::kWrongChipType);
      return false;
    case kAdapterError:
      lines.emplace_back(texts::kAdapterCrcOrAck);
      return false;
    // Any value other than 1, 2 or 3 counts as a failed CRC or complement check.
    default:
      lines.emplace_back(texts::kCrcAndInverseBad);
      return false;
  }
}

ConfigReadBack Mcu02(const Report& r, const ReadBackContext&, Lines& lines) {
  ConfigReadBack read;
  // Indexed by word number: word 0 is R[38], words 1-9 are R[2], R[4] … R[18], words 10 and 11 are
  // R[39] and R[40], and words 12 and 13 are R[20] and R[22].
  std::array<std::uint8_t, 14> config{};
  config[0] = r[38];
  for (std::size_t word = 1; word <= 9; ++word) config[word] = r[2 * word];
  config[10] = r[39];
  config[11] = r[40];
  config[12] = r[20];
  config[13] = r[22];
  // Filled before the result check, so a failed read-back still carries the words.
  read.mcu02_config = config;

  lines.push_back(Format("读回IC_TYPE：0x%02x,IC_TYPE的反码：0x%02x", r[45], r[44]));
  lines.push_back(Format("读回VD15：0x%02x,VD15的反码：0x%02x", r[24], r[25]));
  lines.push_back(FormatPick("读回配置字0,10,11: 0x%02x  0x%02x  0x%02x", r, 38, 3));
  lines.push_back(FormatPick("读回配置字1-6: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", r, 2, 6, 2));
  lines.push_back(FormatPick("读回配置字7-9: 0x%02x 0x%02x 0x%02x", r, 14, 3, 2));
  lines.push_back(FormatPick("读回配置字12,13: 0x%02x 0x%02x", r, 20, 2, 2));
  lines.push_back(FormatPick("读回配置字取反码1-6: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", r, 3, 6, 2));
  lines.push_back(FormatPick("读回配置字取反码7-9: 0x%02x 0x%02x 0x%02x", r, 15, 3, 2));
  lines.push_back(FormatPick("读回配置字取反码12,13: 0x%02x 0x%02x", r, 21, 2, 2));
  // CRC lines numbered 1-9 from R[26..34], 12-13 from R[35..36], 0 from R[41] and 10-11 from
  // R[42..43].
  AppendCrcLines(lines, r, 26, 9);
  AppendCrcLines(lines, r, 35, 2, 12);
  AppendCrcLines(lines, r, 41, 1, 0);
  AppendCrcLines(lines, r, 42, 2, 10);
  if (!ResultGood(r[47], lines)) return read;

  read.good = true;
  read.kept = Kept(r, 23);
  // The password is word 10 (R[39]), EEPROM enable is bit 1 of word 8 (R[16]) and the size code is
  // the low five bits of word 11: 0x25 gives 0x05.
  read.main_password = r[39];
  read.eeprom_enabled = (r[16] & 0x02) != 0;
  read.eeprom_size_code = r[40] & 0x1F;
  return read;
}

ConfigReadBack Mcu04(const Report& r, const ReadBackContext&, Lines& lines) {
  // Word i is at R[2i] and its complement at R[2i + 1]; words 0 and 30 sit apart at R[52] and
  // R[53].
  lines.push_back(FormatPick("读回配置字0,30:0x%02x  0x%02x", r, 52, 2));
  lines.push_back(FormatPick("读回配置字1-6: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", r, 2, 6, 2));
  lines.push_back(FormatPick("读回配置字7-12:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", r, 14, 6, 2));
  lines.push_back(FormatPick("读回配置字13~18: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", r, 26, 6, 2));
  lines.push_back(FormatPick("读回配置字19~25: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", r, 38, 7, 2));
  lines.push_back(FormatPick("读回配置字反码1-6: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", r, 3, 6, 2));
  lines.push_back(FormatPick("读回配置字反码7-12:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", r, 15, 6, 2));
  lines.push_back(FormatPick("读回配置字反码13-18: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", r, 27, 6, 2));
  lines.push_back(FormatPick("读回配置字反码19-25: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", r, 39, 7, 2));
  if (!ResultGood(r[54], lines)) return {};
  ConfigReadBack read = Good(Kept(r, 23));
  read.main_password = r[53];
  // EEPROM enable is bit 0 of word 11 (R[22]), and the password is word 30 (R[53]).
  read.eeprom_enabled = (r[22] & 0x01) != 0;
  return read;
}

}  // namespace

bool VariantMatches(int IC_type, std::uint8_t word) {
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  // An unknown chip, or one without a variant bit, always matches.
  if (chip == nullptr || !chip->programming.variant_bit) return true;
  const shell::VariantBit& bit = *chip->programming.variant_bit;
  // With mask 0x10 and set true, word 0x30 matches and word 0x20 does not.
  return ((word & bit.mask) != 0) == bit.set;
}

ConfigReadBack CheckConfigReadBack(const Report& answer, const ReadBackContext& context, Lines& lines) {
  using Check = ConfigReadBack (*)(const Report&, const ReadBackContext&, Lines&);
  // By family.
  static constexpr std::array<Check, shell::kChipFamilies> kChecks{
      Zq3120, PlainWords, PlainWords, PlainWords, PlainWords, Mcu01, Mcu02, Mcu04,
  };
  const shell::ChipEntry* chip = shell::FindChip(context.IC_type);
  if (chip == nullptr) return {};
  // The table is indexed by the family's enum value, so its entries must follow the order of
  // shell::ChipFamily.
  return kChecks[static_cast<std::size_t>(chip->family)](answer, context, lines);
}

}  // namespace workstation::operations
