/*
 * Builds the answer layouts and word orders of each chip family once and maps each IC_type in
 * by_type to its family. Words and Join make word lists, and LayoutBuilder appends Fields at
 * consecutive answer offsets, so a layout reads like its prose description. All families live in
 * one static Families object created inside FamilyOf, and several IC_types point at the same
 * shared family there.
 */
#include "sim/chip_families.h"

#include <array>
#include <numeric>

#include "sim/target_chip.h"

namespace sim {
namespace {

// The range includes both ends, so Words(1, 7) gives seven words, 1 to 7; first must not exceed
// last.
WordList Words(std::size_t first, std::size_t last) {
  WordList words(last - first + 1);
  std::iota(words.begin(), words.end(), first);
  return words;
}

// Takes head by value, so the caller's list is left as it was; tail's words follow head's in
// order.
WordList Join(WordList head, const WordList& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Writes layouts the way they are read: "words 1-7 from R[3], each followed
// by its inverse; CRC1-CRC7 from R[17]; result in R[27]".
class LayoutBuilder {
 public:
  LayoutBuilder& Plain(std::size_t at, const WordList& words) { return Run(at, words, Source::kWord); }
  LayoutBuilder& Crcs(std::size_t at, const WordList& words) { return Run(at, words, Source::kCrc); }
  // Each word takes two consecutive bytes, the word and then its inverse, so WithInverses(3,
  // Words(1, 7)) fills R[3..16].
  LayoutBuilder& WithInverses(std::size_t at, const WordList& words) {
    for (const std::size_t word : words) {
      layout_.push_back({at++, Source::kWord, word});
      layout_.push_back({at++, Source::kInverse, word});
    }
    return *this;
  }
  // A single byte keeps word 0, which only the word, inverse and CRC sources read.
  LayoutBuilder& Byte(std::size_t at, Source source) {
    layout_.push_back({at, source});
    return *this;
  }
  // Moves the fields out, so each builder serves a single Build, as every chain below does.
  Layout Build() { return std::move(layout_); }

 private:
  // The offset advances by one per word, so n words cover R[at..at+n-1].
  LayoutBuilder& Run(std::size_t at, const WordList& words, Source source) {
    for (const std::size_t word : words) layout_.push_back({at++, source, word});
    return *this;
  }
  Layout layout_;
};

// R[3] of CMD_WRITE_CFG0 for the families that answer with word 0 alone.
Layout WordZeroEcho() { return LayoutBuilder().Plain(3, {0}).Build(); }

// Type 0 reads words 0..2 into R[2..4] and the CRCs of words 1 and 2 into R[5..6].
ChipFamily Family0() {
  return {
      .read_config = LayoutBuilder().Plain(2, Words(0, 2)).Crcs(5, {1, 2}).Byte(19, Source::kResult).Build(),
      .write_config = LayoutBuilder().Plain(12, Words(0, 2)).Crcs(15, {1, 2}).Byte(26, Source::kResult).Build(),
      .write_cfg0 = WordZeroEcho(),
      .config_plain = Words(0, 2),
      .cfg0_words = {0},
      .trim = {.sent = 3, .read_back_at = 7, .read_back_count = 3},
  };
}

// IC_type 1..7: word 0, then words 1..`last_word`; CRCs over the first
// `crcs` words; the result in R[19] (read) or R[26] (write).
ChipFamily PlainFamily(std::size_t last_word, std::size_t crcs, std::size_t written_words, TrimLayout trim,
                       EepromSize eeprom) {
  // With last_word 6 and crcs 3, the read answer holds words 0..6 in R[2..8] and CRCs 1..3 in
  // R[9..11]; the write answer holds protection in R[12] and words 1..6 in R[13..18].
  return {
      .read_config = LayoutBuilder()
                         .Plain(2, Words(0, last_word))
                         .Crcs(3 + last_word, Words(1, crcs))
                         .Byte(19, Source::kResult)
                         .Build(),
      .write_config = LayoutBuilder()
                          .Byte(12, Source::kProtection)
                          .Plain(13, Words(1, last_word))
                          .Crcs(22, Words(1, crcs))
                          .Byte(26, Source::kResult)
                          .Build(),
      .write_cfg0 = WordZeroEcho(),
      .config_plain = Words(0, written_words - 1),
      .cfg0_words = {0},
      .eeprom = eeprom,
      .trim = trim,
  };
}

// The read answer holds word 0 in R[2], words 1..7 with their inverses in R[3..16] and their CRCs
// in R[17..23].
ChipFamily Family8To9() {
  return {
      .read_config = LayoutBuilder()
                         .Plain(2, {0})
                         .WithInverses(3, Words(1, 7))
                         .Crcs(17, Words(1, 7))
                         .Byte(24, Source::kChipTypeInverse)
                         .Byte(25, Source::kChipType)
                         .Byte(27, Source::kResult)
                         .Build(),
      .write_config = LayoutBuilder()
                          .WithInverses(22, Words(1, 7))
                          .Crcs(42, Words(1, 7))
                          .Byte(49, Source::kProtection)
                          .Byte(50, Source::kResult)
                          .Build(),
      .write_cfg0 = WordZeroEcho(),
      .config_plain = {0},
      .config_paired = Words(1, 7),
      .cfg0_words = {0},
      .identifies_chip = true,
      .trim = {.sent = 8, .read_back_at = 10, .read_back_count = 8, .result_at = 18},
  };
}

// Eleven paired words fill R[2..23] with their inverses; words 0, 10 and 11 go through
// CMD_WRITE_CFG0 instead, and word 10 carries the password.
ChipFamily Family10To12() {
  const WordList paired = Join(Words(1, 9), {12, 13});
  const WordList cfg0 = {0, 10, 11};
  return {
      .read_config = LayoutBuilder()
                         .WithInverses(2, paired)
                         .Byte(24, Source::kVd15)
                         .Byte(25, Source::kVd15Inverse)
                         .Crcs(26, paired)
                         .Plain(38, cfg0)
                         .Crcs(41, cfg0)
                         .Byte(44, Source::kChipTypeInverse)
                         .Byte(45, Source::kChipType)
                         .Byte(47, Source::kResult)
                         .Build(),
      .write_config = LayoutBuilder()
                          .WithInverses(26, paired)
                          .Crcs(50, paired)
                          .Byte(61, Source::kProtection)
                          .Byte(62, Source::kResult)
                          .Build(),
      .write_cfg0 = LayoutBuilder().Plain(7, cfg0).Crcs(12, cfg0).Byte(17, Source::kResult).Build(),
      .config_paired = paired,
      .cfg0_words = cfg0,
      .identifies_chip = true,
      .password_word = 10,
      .eeprom = EepromSize::kBySizeCode,
      .trim = {.sent = 11, .read_back_at = 13, .read_back_count = 11, .result_at = 24},
  };
}

// Words 1..25 with inverses fill R[2..51] and have no CRCs; cfg0 words 0 and 30 follow in
// R[52..53].
ChipFamily Family13() {
  const WordList cfg0 = {0, 30};
  return {
      .read_config = LayoutBuilder().WithInverses(2, Words(1, 25)).Plain(52, cfg0).Byte(54, Source::kResult).Build(),
      .write_config = LayoutBuilder().WithInverses(2, Words(1, 25)).Byte(62, Source::kResult).Build(),
      .write_cfg0 = LayoutBuilder().Plain(7, cfg0).Crcs(12, cfg0).Byte(17, Source::kResult).Build(),
      .config_paired = Words(1, 25),
      .cfg0_words = cfg0,
      .identifies_chip = true,
      .password_word = 30,
      .eeprom = EepromSize::kOneKiB,
      // 19 trim values, then a flag for each; the answer shows the values.
      .trim = {.sent = 38, .read_back_at = 21, .read_back_count = 19, .result_at = 40},
  };
}

// by_type points into this same object, so a copy or move of a Families would still point at the
// original.
struct Families {
  ChipFamily type0 = Family0();
  // The arguments are the last word, the CRC count, the words written, the trim layout and the
  // EEPROM size.
  ChipFamily type1 = PlainFamily(6, 3, 7, {.sent = 4, .read_back_at = 7, .read_back_count = 4}, EepromSize::kNone);
  ChipFamily type2 = PlainFamily(8, 4, 9, {.sent = 5, .read_back_at = 7, .read_back_count = 5}, EepromSize::kNone);
  // 3, 4 and 6 write ten words; 5 and 7 share their layouts but write nine,
  // carry an EEPROM and report a trim result.
  ChipFamily types_3_4_6 =
      PlainFamily(9, 4, 10, {.sent = 5, .read_back_at = 7, .read_back_count = 5}, EepromSize::kNone);
  ChipFamily types_5_7 =
      PlainFamily(9, 4, 9, {.sent = 5, .read_back_at = 7, .read_back_count = 5, .result_at = 16}, EepromSize::kTwoKiB);
  ChipFamily types_8_9 = Family8To9();
  ChipFamily types_10_to_12 = Family10To12();
  ChipFamily type13 = Family13();

  // Indexed by IC_type: types 3, 4 and 6 share one family, 5 and 7 another, 8 and 9 one, 10 to 12
  // one.
  std::array<const ChipFamily*, kChipTypes> by_type = {
      &type0,     &type1,     &type2,     &types_3_4_6,    &types_3_4_6,    &types_5_7,      &types_3_4_6,
      &types_5_7, &types_8_9, &types_8_9, &types_10_to_12, &types_10_to_12, &types_10_to_12, &type13};
};

}  // namespace

// Keeps the lists in order (plain, paired, cfg0) without removing repeats, so type 0 gives 0, 1,
// 2, 0.
WordList ChipFamily::InformationWords() const { return Join(Join(config_plain, config_paired), cfg0_words); }

// at() throws std::out_of_range for an index past by_type; a negative IC_type converts to a huge
// index and throws too. The static is built on the first call.
const ChipFamily& FamilyOf(int IC_type) {
  static const Families families;
  return *families.by_type.at(static_cast<std::size_t>(IC_type));
}

}  // namespace sim
