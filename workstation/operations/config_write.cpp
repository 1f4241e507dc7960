/*
 * Checks the adapter's answers to the configuration writes and turns them into message lines.
 * ShapeOf picks a WordWriteShape through the chip catalogue for each chip family that has a
 * configuration-word write. CheckConfigWordAnswer uses that shape to format the written copy and
 * the read-back and to print the CRC bytes. It then judges the result byte, the variant byte and a
 * byte-for-byte comparison. The second step and the one-click stage answers have fixed layouts
 * written into their own functions. Every check appends to the caller's Lines and returns whether
 * the chip holds what was sent; a false return with no lines added means the chip or the sent
 * bytes did not fit the layout.
 */
#include "workstation/operations/config_write.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "workstation/operations/config_readback.h"
#include "workstation/operations/operation_texts.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::operations {
namespace {

using common::hid::Report;
using common::text::Format;

// The value an answer's result byte must hold for the CRC check to pass; any other value fails the
// check.
constexpr std::uint8_t kGood = 1;
// Tested in the answer byte at protection_at only after a mismatch, to add the line saying the
// information block is write-protected.
constexpr std::uint8_t kInfoProtectedBit = 0x02;

// One line of bytes: its format, and where its bytes start, how many and
// how far apart.
struct ByteLine {
  // A printf-style format with one %02x for each of the count bytes picked.
  std::string_view format;
  // Index of the first byte: in the configuration copy for written lines, in the answer for
  // read-back lines.
  std::size_t first;
  std::size_t count;
  // Distance between picked bytes. With step 2, a line with first 1 and count 7 shows bytes 1, 3,
  // …, 13, which separates the words from their inverses.
  std::size_t step = 1;
};

// How a family's answer to the configuration-word write is shown and judged.
struct WordWriteShape {
  std::vector<ByteLine> written;    // from the configuration copy
  std::vector<ByteLine> read_back;  // from the answer
  // Example: kMcu01 compares copy[1..14] with answer[22..35], words and inverses together, because
  // its written lines start at copy byte 1 and its read-back lines at answer byte 22.
  std::size_t compared_copy;        // copy[compared_copy ...] against the answer from compared_answer
  std::size_t compared_answer;
  std::size_t compared_count;
  // Answer byte whose kInfoProtectedBit is tested after a mismatch; kMcu04 has none.
  std::optional<std::size_t> protection_at;
  std::vector<ByteLine> crcs;  // ByteLine::first is the answer byte, format unused, step the first CRC's number
  // Answer byte that must equal kGood for the CRC check to pass.
  std::size_t result_at;
  // Set only in kNineWords, whose answer byte 17 goes to VariantMatches.
  std::optional<std::size_t> variant_at{};  // the answer byte that tells the family's variants apart
};

// Returns the shape for IC_type's family, or null when the chip is outside the catalogue or its
// family has no configuration-word write. The initializers below are positional in
// WordWriteShape's field order: written, read_back, compared_copy, compared_answer,
// compared_count, protection_at, crcs, result_at, variant_at.
const WordWriteShape* ShapeOf(int IC_type) {
  // Six words from copy byte 1, read back from answer byte 13 and compared there; protection at
  // answer 12; three CRC bytes from answer 22 numbered from 1; result at answer 26.
  static const WordWriteShape kZq3101{{{"编程器:写入配置字1-6:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 1, 6}},
                                      {{"编程器:读回配置字1-6:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 13, 6}},
                                      1,
                                      13,
                                      6,
                                      12,
                                      {{{}, 22, 3, 1}},
                                      26};
  // Same layout as kZq3101, with eight words and four CRC bytes.
  static const WordWriteShape kZq3102{
      {{"写入配置字1-8:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 1, 8}},
      {{"读回配置字1-8:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 13, 8}},
      1,
      13,
      8,
      12,
      {{{}, 22, 4, 1}},
      26};
  // Serves two families: nine words and four CRC bytes, plus the variant byte at answer 17.
  static const WordWriteShape kNineWords{
      {{"写入配置字1-9:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 1, 9}},
      {{"读回配置字1-9:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 13, 9}},
      1,
      13,
      9,
      12,
      {{{}, 22, 4, 1}},
      26,
      17};
  // Words and their inverses interleave, so each list has a words line at an odd start and an
  // inverse line one byte later, both with step 2; all 14 bytes are compared.
  static const WordWriteShape kMcu01{
      {{"写入配置字1-7:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 1, 7, 2},
       {"写入配置字取反码1-7:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 2, 7, 2}},
      {{"读回配置字1-7:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 22, 7, 2},
       {"读回配置字取反码1-7:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 23, 7, 2}},
      1,
      22,
      14,
      49,
      {{{}, 42, 7, 1}},
      50};
  // Eleven words interleaved with their inverses from copy byte 0; answer bytes 26 onward hold the
  // same 22 bytes. There are two CRC runs: nine bytes from answer 50 numbered from 1, then two
  // from answer 59 numbered from 12.
  static const WordWriteShape kMcu02{{{"写入配置字1-6:0x%02x 0x%02x 0x%02x 0x%02x  0x%02x 0x%02x", 0, 6, 2},
                                      {"写入配置字7-9,12,13:0x%02x 0x%02x 0x%02x 0x%02x  0x%02x", 12, 5, 2},
                                      {"写入配置字取反码1-6:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 1, 6, 2},
                                      {"写入配置字取反码7-9,12,13:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 13, 5, 2}},
                                     {{"读回配置字1-6:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 26, 6, 2},
                                      {"读回配置字7-9,cfg12 cfg13: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 38, 5, 2},
                                      {"读回配置字取反码1-6:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 27, 6, 2},
                                      {"读回配置字取反码7-9,cfg12 cfg13:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 39, 5, 2}},
                                     0,
                                     26,
                                     22,
                                     61,
                                     {{{}, 50, 9, 1}, {{}, 59, 2, 12}},
                                     62};
  // Twenty-five interleaved words, compared as 50 bytes from copy 0 against answer 2; there is no
  // protection byte and no CRC line, and the result is at answer 62.
  static const WordWriteShape kMcu04{
      {{"写入配置字1-6:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 0, 6, 2},
       {"写入配置字7-12:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 12, 6, 2},
       {"写入配置字13-18:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 24, 6, 2},
       {"写入配置字19-25:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 36, 7, 2},
       {"写入配置字取反码1-6:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 1, 6, 2},
       {"写入配置字取反码7-12:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 13, 6, 2},
       {"写入配置字取反码13-18:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 25, 6, 2},
       {"写入配置字取反码19-25:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 37, 7, 2}},
      {{"读回配置字1-6:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 2, 6, 2},
       {"读回配置字7-12: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 14, 6, 2},
       {"读回配置字13-18:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 26, 6, 2},
       {"读回配置字19-25: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 38, 7, 2},
       {"读回配置字取反码1-6:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 3, 6, 2},
       {"读回配置字取反码7-12:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 15, 6, 2},
       {"读回配置字取反码13-18:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 27, 6, 2},
       {"读回配置字取反码19-25:0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 39, 7, 2}},
      0,
      2,
      50,
      std::nullopt,
      {},
      62};
  // By family; ZQ3120 has no configuration-word write.
  static const std::array<const WordWriteShape*, shell::kChipFamilies> kByFamily{
      nullptr, &kZq3101, &kZq3102, &kNineWords, &kNineWords, &kMcu01, &kMcu02, &kMcu04,
  };
  // The family enum value is the index into kByFamily, so the enum's order must match the array's.
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  return chip != nullptr ? kByFamily[static_cast<std::size_t>(chip->family)] : nullptr;
}

// Appends one formatted line per ByteLine, in the shape's order.
void AppendByteLines(Lines& lines, const std::vector<ByteLine>& shape, std::span<const std::uint8_t> bytes) {
  for (const ByteLine& line : shape) lines.push_back(FormatPick(line.format, bytes, line.first, line.count, line.step));
}

// Spans of different lengths compare unequal.
bool Equal(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

// Judges in a fixed order: first that the layout fits, then the result byte and the variant, then
// the contents. The bytes are compared only after both of the first checks pass.
bool CheckConfigWordAnswer(const Report& answer, int IC_type, std::span<const std::uint8_t> copy, std::size_t sent,
                           Lines& lines) {
  const WordWriteShape* shape = ShapeOf(IC_type);
  // Without a shape, or with a copy too short for the compared run, nothing is shown and the write
  // counts as failed.
  if (shape == nullptr || copy.size() < shape->compared_copy + shape->compared_count) return false;
  AppendByteLines(lines, shape->written, copy);
  AppendByteLines(lines, shape->read_back, answer);
  for (const ByteLine& crc : shape->crcs)
    AppendCrcLines(lines, answer, crc.first, crc.count, static_cast<int>(crc.step));

  // A bad result byte and a variant mismatch both give the same CRC-error line.
  if (answer[shape->result_at] != kGood ||
      (shape->variant_at && !VariantMatches(IC_type, answer[*shape->variant_at]))) {
    lines.emplace_back(texts::kConfigCrcBad.zh);
    return false;
  }
  lines.emplace_back(texts::kConfigCrcOk.zh);
  // Only bytes that were actually sent are compared. Example: a nine-word chip with sent 9 has
  // compared_copy 1, so it compares min(9, 9 − 1) = 8 bytes, copy[1..8] against answer[13..20]. A
  // sent value at or below compared_copy gives 0.
  const std::size_t compared =
      std::min(shape->compared_count, sent > shape->compared_copy ? sent - shape->compared_copy : 0);
  const auto written = copy.subspan(shape->compared_copy, compared);
  const auto chip = std::span<const std::uint8_t>(answer).subspan(shape->compared_answer, compared);
  if (Equal(written, chip)) {
    lines.emplace_back(texts::kConfigWriteOk);
    return true;
  }
  lines.emplace_back(texts::kConfigWriteBad);
  // The protection line is added only after a mismatch, and only for families that have a
  // protection byte.
  if (shape->protection_at && (answer[*shape->protection_at] & kInfoProtectedBit) != 0) {
    lines.emplace_back(texts::kInfoProtected);
  }
  return false;
}

// Handles the second step of a two-step write. The MCU04 family has two words; any other two-step
// family uses the MCU02 layout of three. Unlike the first step, it adds no line for a bad result
// byte or a mismatch and only returns false.
bool CheckSecondStepAnswer(const Report& answer, int IC_type, std::span<const std::uint8_t> sent, Lines& lines) {
  struct Shape {
    std::string_view written, read_back, crc_ok, write_ok;
    std::size_t count;
    int crc_numbers[3];
  };
  static constexpr Shape kMcu02{"编程器:写入配置字0,10,11: 0x%02x 0x%02x 0x%02x",
                                "编程器:读回配置字0,10,11: 0x%02x 0x%02x 0x%02x",
                                "配置字0,10,11 CRC校验正确!",
                                "配置字0,10,11写入正确!",
                                3,
                                {0, 10, 11}};
  static constexpr Shape kMcu04{"编程器:写入配置字0,30: 0x%02x 0x%02x",
                                "编程器:读回配置字0,30: 0x%02x 0x%02x",
                                "配置字0,30 CRC校验正确!",
                                "配置字0,30写入正确!",
                                2,
                                {0, 30, 0}};
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  // Chips with one step, no step or no catalogue entry get false with no lines.
  if (chip == nullptr || chip->programming.config_word_steps != 2) return false;
  const Shape& shape = chip->family == shell::ChipFamily::kMcu04 ? kMcu04 : kMcu02;
  if (sent.size() < shape.count) return false;

  lines.push_back(FormatPick(shape.written, sent, 0, shape.count));
  // Read-back words start at answer byte 7 and CRC bytes at 12, one per word, each labelled with
  // its word number from crc_numbers. kMcu04's third entry is never read, since its count is 2.
  lines.push_back(FormatPick(shape.read_back, answer, 7, shape.count));
  for (std::size_t i = 0; i < shape.count; ++i) AppendCrcLines(lines, answer, 12 + i, 1, shape.crc_numbers[i]);
  // Answer byte 17 is this step's result byte.
  if (answer[17] != kGood) return false;
  lines.emplace_back(shape.crc_ok);
  if (!Equal(sent.first(shape.count), std::span<const std::uint8_t>(answer).subspan(7, shape.count))) return false;
  lines.emplace_back(shape.write_ok);
  return true;
}

// The ZQ3120 stage: three words sent, read back from answer bytes 12..14, two CRC bytes from 15,
// and the result at 26.
bool CheckStageWordsAnswer(const Report& answer, std::span<const std::uint8_t> sent, bool locked, Lines& lines) {
  if (sent.size() < 3) return false;
  // When locked, words 0 and 1 are shown as locked and only sent[2] is printed, but the comparison
  // below still covers all three bytes.
  lines.push_back(locked ? Format(texts::kStageWrittenLocked, sent[2]) : FormatPick(texts::kStageWritten, sent, 0, 3));
  lines.push_back(FormatPick(texts::kStageReadBack, answer, 12, 3));
  AppendCrcLines(lines, answer, 15, 2);
  if (answer[26] != kGood) {
    lines.emplace_back(texts::kConfigCrcBad.zh);
    return false;
  }
  lines.emplace_back(texts::kConfigCrcOk.zh);
  if (!Equal(sent.first(3), std::span<const std::uint8_t>(answer).subspan(12, 3))) {
    lines.emplace_back(texts::kStageWriteBad);
    return false;
  }
  lines.emplace_back(texts::kStageWriteOk);
  return true;
}

// Answer byte 3 holds the CFG0 the chip now has, and it must equal the byte sent. Unlike the other
// checks, this one picks its lines by language.
bool CheckStageCfg0Answer(const Report& answer, std::uint8_t sent, common::text::Language language, Lines& lines) {
  lines.push_back(Format(texts::kCfg0Written.Pick(language), sent));
  lines.push_back(Format(texts::kCfg0ReadBack.Pick(language), answer[3]));
  const bool ok = answer[3] == sent;
  lines.emplace_back((ok ? texts::kCfg0Ok : texts::kCfg0Bad).Pick(language));
  return ok;
}

}  // namespace workstation::operations
