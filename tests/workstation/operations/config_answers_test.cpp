/*
 * Tests the workstation's checks of programmer answers for configuration read-back,
 * configuration-word writes, the one-click configuration stage and trim-word writes, across the
 * chip families chosen by IC_type. Each test builds a Report in which every byte holds 0x80 plus
 * its position and overrides only the positions a case needs. It then calls one check and compares
 * the lines it shows, its verdict and any values it keeps. Sent bytes and configuration copies
 * hold 0x10 plus their index, so a read-back byte can never match a sent byte by accident. Case
 * tables and per-family layouts drive the loops, and SCOPED_TRACE names the failing case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "workstation/operations/config_readback.h"
#include "workstation/operations/config_write.h"
#include "workstation/operations/trim_answer.h"

namespace workstation::operations {
namespace {

using common::hid::Report;
using common::text::Language;
using testing::ElementsAreArray;

// Answer positions and the values they are given.
using Bytes = std::vector<std::pair<std::size_t, std::uint8_t>>;

// Every byte of the answer holds 0x80 + its position, so a line that shows
// the wrong byte shows a visibly wrong number; `set` overrides positions.
Report Answer(const Bytes& set = {}) {
  // Value-initialised first, then every position is filled, so no byte keeps a zero that could
  // look like a meaningful result or flag.
  Report answer{};
  for (std::size_t n = 0; n < answer.size(); ++n) answer[n] = static_cast<std::uint8_t>(0x80 + n);
  // Overrides are applied in order after the fill, so a position listed twice keeps its last
  // value.
  for (const auto& [at, value] : set) answer[at] = value;
  return answer;
}

// The configuration copy (or the bytes sent): byte k holds 0x10 + k, never a
// value the answer holds.
std::vector<std::uint8_t> Copy(std::size_t size = 52) {
  // The default size 52 leaves room past the 50 bytes that IC_type 13 sends, because one test
  // writes copy[50], the byte just after the compared range.
  std::vector<std::uint8_t> copy(size);
  for (std::size_t k = 0; k < size; ++k) copy[k] = static_cast<std::uint8_t>(0x10 + k);
  return copy;
}

// Both bounds are inclusive: Slice(answer, 2, 16) yields the 15 bytes R[2] through R[16], and
// Slice(answer, 2, 23) yields 22.
std::vector<std::uint8_t> Slice(const Report& answer, std::size_t first, std::size_t last) {
  return {answer.begin() + static_cast<std::ptrdiff_t>(first), answer.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

// Takes the base lines by value, so shared prefixes such as zq3101 stay unchanged for the next
// case.
std::vector<std::string> With(std::vector<std::string> lines, std::initializer_list<const char*> more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Takes the base by value so a shared read_back list can be extended per case without being
// altered; later entries override earlier ones in Answer.
Bytes Plus(Bytes bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

// The verdict lines the checks must emit word for word; the tests compare them by exact string
// equality.
constexpr const char* kCrcOk = "配置字CRC校验正确!";
constexpr const char* kCrcBad = "配置字CRC校验错误!";
constexpr const char* kWriteOk = "配置字写入正确!";
constexpr const char* kWriteBad = "配置字写入错误!";
constexpr const char* kProtected = "Inf写擦除保护打开，请先关闭，再写配置字!";

// ---------------------------------------------------------------------------
// Configuration read-back

TEST(ConfigReadBack, Zq3120StopsOnABadWord1OnlyWithTheLock) {
  // word1 lands in R[3] and result in R[19]; locked is passed as the third member of the check's
  // options.
  struct Case {
    const char* name;
    std::uint8_t word1;   // R[3]
    std::uint8_t result;  // R[19]
    bool locked;
    std::vector<std::string> lines;
    bool good;
  } const cases[] = {
      {"word 1 0x87",
       0x87,
       1,
       true,
       {"编程器:读回配置字: 0x82 0x87 0x84 ", "编程器:读回CRC1: 0x85", "编程器:读回CRC2: 0x86", kCrcOk},
       true},
      {"word 1 0xC7",
       0xC7,
       1,
       true,
       {"编程器:读回配置字: 0x82 0xc7 0x84 ", "编程器:读回CRC1: 0x85", "编程器:读回CRC2: 0x86", kCrcOk},
       true},
      {"bad word 1 with the lock", 0x47, 1, true, {"编程器:读回配置字: 0x82 0x47 0x84 ", "配置字1错误！"}, false},
      {"bad word 1 without the lock",
       0x47,
       1,
       false,
       {"编程器:读回配置字: 0x82 0x47 0x84 ", "配置字1错误！", "编程器:读回CRC1: 0x85", "编程器:读回CRC2: 0x86",
        kCrcOk},
       true},
      {"bad CRC goes on",
       0x87,
       0,
       true,
       {"编程器:读回配置字: 0x82 0x87 0x84 ", "编程器:读回CRC1: 0x85", "编程器:读回CRC2: 0x86", kCrcBad},
       true},
      {"bad word 1 and bad CRC without the lock",
       0xC6,
       2,
       false,
       {"编程器:读回配置字: 0x82 0xc6 0x84 ", "配置字1错误！", "编程器:读回CRC1: 0x85", "编程器:读回CRC2: 0x86",
        kCrcBad},
       true},
  };
  // Both languages expect the same lines, so IC_type 0 output is checked not to depend on the
  // language.
  for (const Case& c : cases) {
    for (const Language language : {Language::kChinese, Language::kEnglish}) {
      SCOPED_TRACE(testing::Message() << c.name << " language " << int(language));
      // With the fill, the words line shows R[2]=0x82, R[3]=word1 and R[4]=0x84, and CRC1 and CRC2
      // come from R[5]=0x85 and R[6]=0x86.
      const Report answer = Answer({{3, c.word1}, {19, c.result}});
      Lines lines;
      // The options are IC_type 0, the language and the lock flag, in that order.
      const ConfigReadBack read = CheckConfigReadBack(answer, {0, language, c.locked}, lines);
      EXPECT_THAT(lines, ElementsAreArray(c.lines));
      // For this chip a bad CRC result still leaves good true; only a bad word 1 with the lock
      // stops the read and clears good.
      EXPECT_EQ(read.good, c.good);
      // When the read is good, kept holds R[2]..R[16]; when it stops, kept stays empty.
      EXPECT_EQ(read.kept, c.good ? Slice(answer, 2, 16) : std::vector<std::uint8_t>{});
    }
  }
}

// ZQ3101, ZQ3102 and the ZQ3103/ZQ3106 groups; shown in Chinese whatever the
// language.
TEST(ConfigReadBack, ShowsThePlainWordFamiliesAndJudgesTheirResult) {
  // ZQ3101 shows word 0 from R[2], words 1-6 from R[3]..R[8] and CRC1-3 from R[9]..R[11].
  const std::vector<std::string> zq3101{"编程器:读回配置字0: 0x82",
                                        "编程器:读回配置字1-6:0x83 0x84 0x85 0x86 0x87 0x88", "编程器:读回CRC1: 0x89",
                                        "编程器:读回CRC2: 0x8a", "编程器:读回CRC3: 0x8b"};
  // ZQ3102 shows words 1-8 from R[3]..R[10] and CRC1-4 from R[11]..R[14].
  const std::vector<std::string> zq3102{
      "读回配置字0: 0x82",     "读回配置字1-8:0x83 0x84 0x85 0x86 0x87 0x88 0x89 0x8a",
      "编程器:读回CRC1: 0x8b", "编程器:读回CRC2: 0x8c",
      "编程器:读回CRC3: 0x8d", "编程器:读回CRC4: 0x8e"};
  // Word 5 (R[7]) is given per case so that it passes the variant check.
  const auto nine_words = [](const char* word5) {
    // The nine-word families show words 1-9 from R[3]..R[11], with word 5 at R[7], and CRC1-4 from
    // R[12]..R[15].
    return std::vector<std::string>{
        "读回配置字0: 0x82",     std::string("读回配置字1-9:0x83 0x84 0x85 0x86 ") + word5 + " 0x88 0x89 0x8a 0x8b",
        "编程器:读回CRC1: 0x8c", "编程器:读回CRC2: 0x8d",
        "编程器:读回CRC3: 0x8e", "编程器:读回CRC4: 0x8f"};
  };
  // Unlike IC_type 0, these families judge the read by the result byte R[19]: 1 is good, and the
  // cases show 0, 2 and 3 as bad.
  struct Case {
    const char* name;
    int IC_type;
    Bytes set;
    std::vector<std::string> lines;
    bool good;
  } const cases[] = {
      {"ZQ3101 good", 1, {{19, 1}}, With(zq3101, {kCrcOk}), true},
      {"ZQ3101 CRC bad", 1, {{19, 2}}, With(zq3101, {kCrcBad}), false},
      {"ZQ3102 good", 2, {{19, 1}}, With(zq3102, {kCrcOk}), true},
      {"ZQ3102 CRC bad", 2, {{19, 0}}, With(zq3102, {kCrcBad}), false},
      {"ZQ3150 good", 3, {{7, 0x01}, {19, 1}}, With(nine_words("0x01"), {kCrcOk}), true},
      {"ZQ3150 CRC bad", 3, {{7, 0x01}, {19, 0}}, With(nine_words("0x01"), {kCrcBad}), false},
      {"ZQ3160 good", 4, {{7, 0x02}, {19, 1}}, With(nine_words("0x02"), {kCrcOk}), true},
      {"ZQ3105 good", 5, {{7, 0x02}, {19, 1}}, With(nine_words("0x02"), {kCrcOk}), true},
      {"ZQ3103 good", 6, {{7, 0xFD}, {19, 1}}, With(nine_words("0xfd"), {kCrcOk}), true},
      {"ZQ3106 good", 7, {{7, 0x01}, {19, 1}}, With(nine_words("0x01"), {kCrcOk}), true},
      {"ZQ3106 CRC bad", 7, {{7, 0x01}, {19, 3}}, With(nine_words("0x01"), {kCrcBad}), false},
  };
  for (const Case& c : cases) {
    for (const Language language : {Language::kChinese, Language::kEnglish}) {
      SCOPED_TRACE(testing::Message() << c.name << " language " << int(language));
      const Report answer = Answer(c.set);
      Lines lines;
      // Only IC_type and language are given; the lock flag keeps its default.
      const ConfigReadBack read = CheckConfigReadBack(answer, {c.IC_type, language}, lines);
      EXPECT_THAT(lines, ElementsAreArray(c.lines));
      EXPECT_EQ(read.good, c.good);
      // A bad result both clears good and leaves kept empty.
      EXPECT_EQ(read.kept, c.good ? Slice(answer, 2, 16) : std::vector<std::uint8_t>{});
    }
  }
}

// Sister chips share pages, and one bit of a configuration word tells which
// is connected: word 5 bit 1 (ZQ3150 and ZQ3103 clear, ZQ3160 set), word 5
// bit 0 (ZQ3105 clear, ZQ3106 set), word 1 bit 0 for MCU01 (ZQ4902AM set,
// ZQ4802AM16 clear). The other chips have none: any word will do.
TEST(ConfigReadBack, TheVariantBitTellsTheSistersApart) {
  // The cases follow the header comment: for IC_type 3 and 6 any word with bit 1 clear passes
  // (0x00, 0x01, 0xFD), while IC_type 4 needs bit 1 set (only 0x02 passes). IC_type 5 and 9 need
  // bit 0 clear, and 7 and 8 need bit 0 set.
  struct Case {
    int IC_type;
    std::uint8_t word;
    bool matches;
  } const cases[] = {
      {0, 0x00, true},  {1, 0xFF, true},  {2, 0x00, true},  {10, 0x00, true}, {13, 0xFF, true}, {3, 0x00, true},
      {3, 0x01, true},  {3, 0x02, false}, {3, 0xFD, true},  {4, 0x00, false}, {4, 0x02, true},  {4, 0xFD, false},
      {6, 0x00, true},  {6, 0x01, true},  {6, 0x02, false}, {6, 0xFD, true},  {5, 0x00, true},  {5, 0x01, false},
      {5, 0xFE, true},  {7, 0x00, false}, {7, 0x01, true},  {7, 0xFE, false}, {8, 0x01, true},  {8, 0xFE, false},
      {9, 0x01, false}, {9, 0xFE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "IC_type " << c.IC_type << " word " << int{c.word});
    // VariantMatches takes only the IC_type and the single word, so the same table serves the
    // read-back check below.
    EXPECT_EQ(VariantMatches(c.IC_type, c.word), c.matches);
    // The ZQ3103 and ZQ3106 groups read word 5 back in R[7]: a chip of the
    // other variant is rejected like a bad CRC.
    if (c.IC_type < 3 || c.IC_type > 7) continue;
    Lines lines;
    // R[19]=1 makes the CRC good, so any failure seen here comes from the variant bit alone.
    const ConfigReadBack read = CheckConfigReadBack(Answer({{7, c.word}, {19, 1}}), {c.IC_type}, lines);
    EXPECT_EQ(read.good, c.matches);
    // Seven lines are the six nine-word lines plus one verdict; a mismatch adds no separate line
    // and shows the bad-CRC verdict instead.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines.back(), c.matches ? kCrcOk : kCrcBad);
  }
}

TEST(ConfigReadBack, Mcu01InBothLanguages) {
  // Word 1 (R[3]) is given per case; its bit 0 tells the two chips apart.
  const auto chinese = [](const std::string& word1) {
    // MCU01 interleaves each word with its inverse: words 1-7 sit in R[3], R[5], …, R[15] and
    // their inverses in R[4], …, R[16]. CRC1-7 follow in R[17]..R[23].
    return std::vector<std::string>{"读回配置字0: 0x82",
                                    "读回配置字1-7:" + word1 + " 0x85 0x87 0x89 0x8b 0x8d 0x8f",
                                    "读回配置字取反码1-7:0x84 0x86 0x88 0x8a 0x8c 0x8e 0x90",
                                    "编程器:读回CRC1: 0x91",
                                    "编程器:读回CRC2: 0x92",
                                    "编程器:读回CRC3: 0x93",
                                    "编程器:读回CRC4: 0x94",
                                    "编程器:读回CRC5: 0x95",
                                    "编程器:读回CRC6: 0x96",
                                    "编程器:读回CRC7: 0x97"};
  };
  const auto english = [](const std::string& word1) {
    return std::vector<std::string>{"Read Config0: 0x82",
                                    "Read Config1-7:" + word1 + " 0x85 0x87 0x89 0x8b 0x8d 0x8f",
                                    "Config Inverse Code1-7:0x84 0x86 0x88 0x8a 0x8c 0x8e 0x90",
                                    "Config CRC1: 0x91",
                                    "Config CRC2: 0x92",
                                    "Config CRC3: 0x93",
                                    "Config CRC4: 0x94",
                                    "Config CRC5: 0x95",
                                    "Config CRC6: 0x96",
                                    "Config CRC7: 0x97"};
  };
  // word1 goes to R[3] and result to R[27]; verdict holds only the lines after the CRC lines.
  struct Case {
    const char* name;
    int IC_type;
    Language language;
    std::uint8_t word1;  // bit 0: ZQ4902AM set, ZQ4802AM16 clear
    std::uint8_t result;
    std::vector<std::string> verdict;
    bool good;
  } const cases[] = {
      {"ZQ4902AM good", 8, Language::kChinese, 0x83, 1, {kCrcOk}, true},
      {"ZQ4902AM good", 8, Language::kEnglish, 0x83, 1, {"Config CRC Check OK!"}, true},
      {"ZQ4902AM with bit 0 clear", 8, Language::kChinese, 0x82, 1, {kCrcBad}, false},
      {"ZQ4902AM with bit 0 clear", 8, Language::kEnglish, 0x82, 1, {"Config CRC Check NG!"}, false},
      {"ZQ4802AM16 good", 9, Language::kChinese, 0x82, 1, {kCrcOk}, true},
      {"ZQ4802AM16 good", 9, Language::kEnglish, 0x82, 1, {"Config CRC Check OK!"}, true},
      {"ZQ4802AM16 with bit 0 set", 9, Language::kChinese, 0x83, 1, {kCrcBad}, false},
      {"ZQ4802AM16 with bit 0 set", 9, Language::kEnglish, 0x83, 1, {"Config CRC Check NG!"}, false},
      {"CRC bad", 8, Language::kChinese, 0x83, 2, {kCrcBad}, false},
      {"CRC bad", 9, Language::kEnglish, 0x82, 0, {"Config CRC Check NG!"}, false},
      {"wrong chip",
       8,
       Language::kChinese,
       0x83,
       3,
       {"编程器:读回ICTYPE: 0x99,ICTYPE反码:0x98", "ICTYPE不正确，请确认选择的芯片类型是否正确！"},
       false},
      {"wrong chip",
       9,
       Language::kEnglish,
       0x82,
       3,
       {"Read Back ICTYPE: 0x99,ICTYPE Inverse Code:0x98", "Please Check ICTYPE！"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", IC_type " << c.IC_type
                                    << (c.language == Language::kEnglish ? " (English)" : " (Chinese)"));
    // Only 0x83 and 0x82 appear in the table, so the first shown word is spelled from those two.
    const std::string word1 = c.word1 == 0x83 ? "0x83" : "0x82";
    std::vector<std::string> expected = c.language == Language::kEnglish ? english(word1) : chinese(word1);
    expected.insert(expected.end(), c.verdict.begin(), c.verdict.end());

    // A result of 3 adds the IC type from R[25]=0x99 and its inverse from R[24]=0x98 in place of a
    // CRC verdict.
    const Report answer = Answer({{3, c.word1}, {27, c.result}});
    Lines lines;
    // IC_type 8 is ZQ4902AM and 9 is ZQ4802AM16, per the case names; a wrong bit 0 gives the same
    // verdict as a bad CRC.
    const ConfigReadBack read = CheckConfigReadBack(answer, {c.IC_type, c.language}, lines);
    EXPECT_THAT(lines, ElementsAreArray(expected));
    EXPECT_EQ(read.good, c.good);
    // Even in the wrong-chip case, kept stays empty and only R[2]..R[16] is kept on success.
    EXPECT_EQ(read.kept, c.good ? Slice(answer, 2, 16) : std::vector<std::uint8_t>{});
  }
}

TEST(ConfigReadBack, Mcu02ShowsEveryWordAndKeepsPasswordAndEeprom) {
  // Word 8 (R[16]) has bit 1 set, word 10 (R[39]) is the main password, word
  // 11 (R[40]) carries the EEPROM size code 3 in bits 0-4.
  const Report answer = Answer({{16, 0x12}, {39, 0x5A}, {40, 0x23}, {47, 1}});
  // Mapping for MCU02: IC_TYPE is R[45] with its inverse in R[44], and VD15 is R[24] with its
  // inverse in R[25]. Words 0, 10 and 11 are R[38], R[39] and R[40]. Words 1-9, 12 and 13 are the
  // even bytes R[2]..R[22], with their inverses on the next odd byte. CRC1-9 are R[26]..R[34],
  // CRC12 and CRC13 are R[35] and R[36], and CRC0, CRC10 and CRC11 are R[41]..R[43]. The result is
  // R[47].
  const std::vector<std::string> expected{
      "读回IC_TYPE：0xad,IC_TYPE的反码：0xac",
      "读回VD15：0x98,VD15的反码：0x99",
      "读回配置字0,10,11: 0xa6  0x5a  0x23",
      "读回配置字1-6: 0x82 0x84 0x86 0x88 0x8a 0x8c",
      "读回配置字7-9: 0x8e 0x12 0x92",
      "读回配置字12,13: 0x94 0x96",
      "读回配置字取反码1-6: 0x83 0x85 0x87 0x89 0x8b 0x8d",
      "读回配置字取反码7-9: 0x8f 0x91 0x93",
      "读回配置字取反码12,13: 0x95 0x97",
      "编程器:读回CRC1: 0x9a",
      "编程器:读回CRC2: 0x9b",
      "编程器:读回CRC3: 0x9c",
      "编程器:读回CRC4: 0x9d",
      "编程器:读回CRC5: 0x9e",
      "编程器:读回CRC6: 0x9f",
      "编程器:读回CRC7: 0xa0",
      "编程器:读回CRC8: 0xa1",
      "编程器:读回CRC9: 0xa2",
      "编程器:读回CRC12: 0xa3",
      "编程器:读回CRC13: 0xa4",
      "编程器:读回CRC0: 0xa9",
      "编程器:读回CRC10: 0xaa",
      "编程器:读回CRC11: 0xab",
      "配置字CRC以及反码校验正确!",
  };
  // IC_types 10, 11 and 12 share one layout and one set of lines in either language.
  for (const int IC_type : {10, 11, 12}) {
    for (const Language language : {Language::kChinese, Language::kEnglish}) {
      SCOPED_TRACE(testing::Message() << "IC_type " << IC_type << " language " << int(language));
      Lines lines;
      const ConfigReadBack read = CheckConfigReadBack(answer, {IC_type, language}, lines);
      EXPECT_THAT(lines, ElementsAreArray(expected));
      EXPECT_TRUE(read.good);
      // MCU02 keeps 22 bytes, R[2]..R[23], instead of the 15 kept by the smaller families.
      EXPECT_EQ(read.kept, Slice(answer, 2, 23));
      // The main password is word 10, R[39]=0x5A.
      EXPECT_EQ(read.main_password, 0x5A);
      // EEPROM is on because word 8, R[16]=0x12, has bit 1 set; the size code is R[40] & 0x1F, so
      // 0x23 gives 3.
      EXPECT_TRUE(read.eeprom_enabled);
      EXPECT_EQ(read.eeprom_size_code, 3);
      // CFG0 … CFG13 for the configuration page, in CFG order.
      const std::array<std::uint8_t, 14> config{0xa6, 0x82, 0x84, 0x86, 0x88, 0x8a, 0x8c,
                                                0x8e, 0x12, 0x92, 0x5a, 0x23, 0x94, 0x96};
      // mcu02_config reorders the scattered words into CFG order: CFG0 from R[38], CFG1-9 from the
      // even bytes R[2]..R[18], CFG10 and CFG11 from R[39] and R[40], and CFG12 and CFG13 from
      // R[20] and R[22].
      EXPECT_EQ(read.mcu02_config, config);
    }
  }
}

TEST(ConfigReadBack, Mcu04ShowsEveryWordAndKeepsPasswordAndEeprom) {
  // Word 11 (R[22]) has bit 0 set, word 30 (R[53]) is the main password.
  const Report answer = Answer({{22, 0x41}, {53, 0x3C}, {54, 1}});
  // MCU04 takes words 0 and 30 from R[52] and R[53]. Words 1-25 are the even bytes R[2]..R[50],
  // with each inverse on the following odd byte. It shows no CRC lines, and its result is R[54].
  const std::vector<std::string> expected{
      "读回配置字0,30:0xb4  0x3c",
      "读回配置字1-6: 0x82 0x84 0x86 0x88 0x8a 0x8c",
      "读回配置字7-12:0x8e 0x90 0x92 0x94 0x41 0x98",
      "读回配置字13~18: 0x9a 0x9c 0x9e 0xa0 0xa2 0xa4",
      "读回配置字19~25: 0xa6 0xa8 0xaa 0xac 0xae 0xb0 0xb2",
      "读回配置字反码1-6: 0x83 0x85 0x87 0x89 0x8b 0x8d",
      "读回配置字反码7-12:0x8f 0x91 0x93 0x95 0x97 0x99",
      "读回配置字反码13-18: 0x9b 0x9d 0x9f 0xa1 0xa3 0xa5",
      "读回配置字反码19-25: 0xa7 0xa9 0xab 0xad 0xaf 0xb1 0xb3",
      "配置字CRC以及反码校验正确!",
  };
  for (const Language language : {Language::kChinese, Language::kEnglish}) {
    Lines lines;
    // IC_type 13 shows the same Chinese lines whatever the language passed.
    const ConfigReadBack read = CheckConfigReadBack(answer, {13, language}, lines);
    EXPECT_THAT(lines, ElementsAreArray(expected));
    EXPECT_TRUE(read.good);
    EXPECT_EQ(read.kept, Slice(answer, 2, 23));
    EXPECT_EQ(read.main_password, 0x3C);
    EXPECT_TRUE(read.eeprom_enabled);
    // EEPROM is on from word 11, R[22]=0x41 bit 0; MCU04 always reports size code 0 in these
    // cases.
    EXPECT_EQ(read.eeprom_size_code, 0);
  }
}

TEST(ConfigReadBack, EepromFlagAndSizeCodeComeFromTheFamilysWords) {
  // Each case sets all three candidate bytes, so it also shows which ones a family ignores. For
  // example IC_type 10 with R[16]=0xFD has bit 1 clear and is off, and R[40]=0xE5 & 0x1F gives 5.
  // IC_type 13 is off with R[22]=0xFE although R[16]=0x02.
  struct Case {
    int IC_type;
    std::uint8_t word8;   // R[16]
    std::uint8_t word11;  // R[22] for MCU04
    std::uint8_t cfg11;   // R[40] for MCU02
    bool enabled;
    std::uint8_t size_code;
  } const cases[] = {
      {11, 0x02, 0x00, 0x23, true, 3},  {12, 0x00, 0xFF, 0x23, false, 3}, {10, 0xFD, 0xFF, 0xE5, false, 5},
      {10, 0x02, 0x00, 0x1F, true, 31}, {13, 0x00, 0x01, 0x1F, true, 0},  {13, 0x02, 0xFE, 0x1F, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "IC_type " << c.IC_type << " R[16] " << int{c.word8} << " R[22] "
                                    << int{c.word11} << " R[40] " << int{c.cfg11});
    Lines lines;
    // Both result bytes, R[47] and R[54], are 1, so every family reads good and the EEPROM fields
    // are filled.
    const ConfigReadBack read = CheckConfigReadBack(
        Answer({{16, c.word8}, {22, c.word11}, {40, c.cfg11}, {47, 1}, {54, 1}}), {c.IC_type}, lines);
    ASSERT_TRUE(read.good);
    EXPECT_EQ(read.eeprom_enabled, c.enabled);
    EXPECT_EQ(read.eeprom_size_code, c.size_code);
  }
}

TEST(ConfigReadBack, Mcu02AndMcu04ResultByte) {
  // Results 2 and 3 have their own verdicts; 0, 4 and 0xFF all fall to the CRC-and-inverse error.
  struct Case {
    std::uint8_t result;
    const char* verdict;
  } const cases[] = {
      {2, "烧录器发送指令crc或者ack错误!"}, {3, "IC_TYPE芯片类型不对，请检查连接的芯片是否正确!"},
      {0, "配置字CRC以及反码校验错误!"},    {4, "配置字CRC以及反码校验错误!"},
      {0xFF, "配置字CRC以及反码校验错误!"},
  };
  // shown counts the lines before the verdict: 23 for MCU02 (nine word lines plus 14 CRC lines)
  // and 9 for MCU04.
  struct Family {
    int IC_type;
    std::size_t result_at;
    std::size_t shown;  // lines before the verdict
  } const families[] = {{10, 47, 23}, {11, 47, 23}, {12, 47, 23}, {13, 54, 9}};
  for (const Family& family : families) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "IC_type " << family.IC_type << " result " << int{c.result});
      Lines lines;
      const ConfigReadBack read = CheckConfigReadBack(Answer({{family.result_at, c.result}}), {family.IC_type}, lines);
      // Any result other than 1 clears good and keeps nothing, yet every word and CRC line is
      // still shown first.
      EXPECT_FALSE(read.good);
      EXPECT_TRUE(read.kept.empty());
      ASSERT_EQ(lines.size(), family.shown + 1);
      EXPECT_EQ(lines.back(), c.verdict);
    }
  }
}

// ---------------------------------------------------------------------------
// Configuration-word write

// Where each family's answer holds what the copy was compared with.
struct WriteLayout {
  int IC_type;
  // Number of copy bytes sent to the programmer, passed straight to CheckConfigWordAnswer.
  std::size_t sent;
  std::size_t copy_first;    // copy[copy_first …] is compared with
  std::size_t answer_first;  // answer[answer_first …]
  // Count of bytes compared; the byte after them is shown not to matter.
  std::size_t compared;
  // Position of the result byte; only 1 lets the write be judged.
  std::size_t result_at;
  // Position of the byte whose bit 1 names the information-block protection; IC_type 13 has none.
  std::optional<std::size_t> protection_at;
  std::size_t shown;          // written, read-back and CRC lines
  std::uint8_t word5 = 0x15;  // copy[5]: passes the variant check of IC_type 3..7
};

// ZQ3105 and ZQ3106 (5, 7) send nine bytes: copy 1-8 alone decide.
const WriteLayout kWriteLayouts[] = {
    {1, 7, 1, 13, 6, 26, 12, 5},
    {2, 9, 1, 13, 8, 26, 12, 6},
    {3, 10, 1, 13, 9, 26, 12, 6},
    {4, 10, 1, 13, 9, 26, 12, 6, 0x17},
    {5, 9, 1, 13, 8, 26, 12, 6, 0x14},
    {6, 10, 1, 13, 9, 26, 12, 6},
    {7, 9, 1, 13, 8, 26, 12, 6},
    {8, 15, 1, 22, 14, 50, 49, 11},
    {9, 15, 1, 22, 14, 50, 49, 11},
    {10, 22, 0, 26, 22, 62, 61, 19},
    {11, 22, 0, 26, 22, 62, 61, 19},
    {12, 22, 0, 26, 22, 62, 61, 19},
    {13, 50, 0, 2, 50, 62, std::nullopt, 16},
};

// An answer whose compared bytes hold what the copy holds.
struct WriteFixture {
  // Copy() holds 0x10+k and Answer() holds 0x80+n, so only the bytes the constructor copies can
  // match.
  std::vector<std::uint8_t> copy = Copy();
  Report answer = Answer();

  explicit WriteFixture(const WriteLayout& layout) {
    // Set first so the copied range carries a word 5 that passes the variant check of its group.
    copy[5] = layout.word5;
    // Example for IC_type 1: answer[13..18] gets copy[1..6], which is 0x11..0x15 with word 5 at
    // answer[17].
    for (std::size_t i = 0; i < layout.compared; ++i) answer[layout.answer_first + i] = copy[layout.copy_first + i];
    // A result of 1 lets the check go on to the comparison; tests overwrite it to test refusals.
    answer[layout.result_at] = 1;
  }

  // Const so a test mutates the fixture's public members first and then calls this.
  bool Check(const WriteLayout& layout, Lines& lines) const {
    return CheckConfigWordAnswer(answer, layout.IC_type, copy, layout.sent, lines);
  }
};

TEST(ConfigWordWrite, ShowsWrittenReadBackAndCrcPerFamily) {
  // The copy and the answer differ everywhere, so the write reads back wrong.
  struct Case {
    int IC_type;
    std::size_t sent;
    Bytes set;
    std::vector<std::string> lines;
  } const cases[] = {
      {1,
       7,
       {{26, 1}},
       {"编程器:写入配置字1-6:0x11 0x12 0x13 0x14 0x15 0x16", "编程器:读回配置字1-6:0x8d 0x8e 0x8f 0x90 0x91 0x92",
        "编程器:读回CRC1: 0x96", "编程器:读回CRC2: 0x97", "编程器:读回CRC3: 0x98", kCrcOk, kWriteBad}},
      {2,
       9,
       {{26, 1}},
       {"写入配置字1-8:0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18",
        "读回配置字1-8:0x8d 0x8e 0x8f 0x90 0x91 0x92 0x93 0x94", "编程器:读回CRC1: 0x96", "编程器:读回CRC2: 0x97",
        "编程器:读回CRC3: 0x98", "编程器:读回CRC4: 0x99", kCrcOk, kWriteBad}},
      {3,
       10,
       {{26, 1}},
       {"写入配置字1-9:0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19",
        "读回配置字1-9:0x8d 0x8e 0x8f 0x90 0x91 0x92 0x93 0x94 0x95", "编程器:读回CRC1: 0x96", "编程器:读回CRC2: 0x97",
        "编程器:读回CRC3: 0x98", "编程器:读回CRC4: 0x99", kCrcOk, kWriteBad}},
      {7,
       9,
       {{26, 1}},
       {"写入配置字1-9:0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19",
        "读回配置字1-9:0x8d 0x8e 0x8f 0x90 0x91 0x92 0x93 0x94 0x95", "编程器:读回CRC1: 0x96", "编程器:读回CRC2: 0x97",
        "编程器:读回CRC3: 0x98", "编程器:读回CRC4: 0x99", kCrcOk, kWriteBad}},
      {8,
       15,
       {{50, 1}},
       {"写入配置字1-7:0x11 0x13 0x15 0x17 0x19 0x1b 0x1d", "写入配置字取反码1-7:0x12 0x14 0x16 0x18 0x1a 0x1c 0x1e",
        "读回配置字1-7:0x96 0x98 0x9a 0x9c 0x9e 0xa0 0xa2", "读回配置字取反码1-7:0x97 0x99 0x9b 0x9d 0x9f 0xa1 0xa3",
        "编程器:读回CRC1: 0xaa", "编程器:读回CRC2: 0xab", "编程器:读回CRC3: 0xac", "编程器:读回CRC4: 0xad",
        "编程器:读回CRC5: 0xae", "编程器:读回CRC6: 0xaf", "编程器:读回CRC7: 0xb0", kCrcOk, kWriteBad}},
      {11,
       22,
       {{62, 1}},
       {"写入配置字1-6:0x10 0x12 0x14 0x16  0x18 0x1a",
        "写入配置字7-9,12,13:0x1c 0x1e 0x20 0x22  0x24",
        "写入配置字取反码1-6:0x11 0x13 0x15 0x17 0x19 0x1b",
        "写入配置字取反码7-9,12,13:0x1d 0x1f 0x21 0x23 0x25",
        "读回配置字1-6:0x9a 0x9c 0x9e 0xa0 0xa2 0xa4",
        "读回配置字7-9,cfg12 cfg13: 0xa6 0xa8 0xaa 0xac 0xae",
        "读回配置字取反码1-6:0x9b 0x9d 0x9f 0xa1 0xa3 0xa5",
        "读回配置字取反码7-9,cfg12 cfg13:0xa7 0xa9 0xab 0xad 0xaf",
        "编程器:读回CRC1: 0xb2",
        "编程器:读回CRC2: 0xb3",
        "编程器:读回CRC3: 0xb4",
        "编程器:读回CRC4: 0xb5",
        "编程器:读回CRC5: 0xb6",
        "编程器:读回CRC6: 0xb7",
        "编程器:读回CRC7: 0xb8",
        "编程器:读回CRC8: 0xb9",
        "编程器:读回CRC9: 0xba",
        "编程器:读回CRC12: 0xbb",
        "编程器:读回CRC13: 0xbc",
        kCrcOk,
        kWriteBad}},
      {13,
       50,
       {{62, 1}},
       {"写入配置字1-6:0x10 0x12 0x14 0x16 0x18 0x1a", "写入配置字7-12:0x1c 0x1e 0x20 0x22 0x24 0x26",
        "写入配置字13-18:0x28 0x2a 0x2c 0x2e 0x30 0x32", "写入配置字19-25:0x34 0x36 0x38 0x3a 0x3c 0x3e 0x40",
        "写入配置字取反码1-6:0x11 0x13 0x15 0x17 0x19 0x1b", "写入配置字取反码7-12:0x1d 0x1f 0x21 0x23 0x25 0x27",
        "写入配置字取反码13-18:0x29 0x2b 0x2d 0x2f 0x31 0x33",
        "写入配置字取反码19-25:0x35 0x37 0x39 0x3b 0x3d 0x3f 0x41", "读回配置字1-6:0x82 0x84 0x86 0x88 0x8a 0x8c",
        "读回配置字7-12: 0x8e 0x90 0x92 0x94 0x96 0x98", "读回配置字13-18:0x9a 0x9c 0x9e 0xa0 0xa2 0xa4",
        "读回配置字19-25: 0xa6 0xa8 0xaa 0xac 0xae 0xb0 0xb2", "读回配置字取反码1-6:0x83 0x85 0x87 0x89 0x8b 0x8d",
        "读回配置字取反码7-12:0x8f 0x91 0x93 0x95 0x97 0x99", "读回配置字取反码13-18:0x9b 0x9d 0x9f 0xa1 0xa3 0xa5",
        "读回配置字取反码19-25:0xa7 0xa9 0xab 0xad 0xaf 0xb1 0xb3", kCrcOk, kWriteBad}},
  };
  // Worked for IC_type 1: the written line shows copy[1..6]=0x11..0x16, the read-back line shows
  // R[13..18]=0x8d..0x92 and CRC1-3 come from R[22..24]. R[26]=1 gives the CRC-ok line, then the
  // mismatch gives the write-error line.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "IC_type " << c.IC_type);
    Lines lines;
    // Default Copy() never matches the 0x80+n answer, so every family ends on the write-error
    // line.
    EXPECT_FALSE(CheckConfigWordAnswer(Answer(c.set), c.IC_type, Copy(), c.sent, lines));
    EXPECT_THAT(lines, ElementsAreArray(c.lines));
  }
}

TEST(ConfigWordWrite, JudgesTheComparedBytesOfEachFamily) {
  for (const WriteLayout& layout : kWriteLayouts) {
    SCOPED_TRACE(testing::Message() << "IC_type " << layout.IC_type);
    {
      // A matching answer yields shown lines, the CRC-ok line at index shown, and the write-ok
      // line last.
      SCOPED_TRACE("read back as written");
      const WriteFixture f(layout);
      Lines lines;
      EXPECT_TRUE(f.Check(layout, lines));
      ASSERT_EQ(lines.size(), layout.shown + 2);
      EXPECT_EQ(lines[layout.shown], kCrcOk);
      EXPECT_EQ(lines.back(), kWriteOk);
    }
    // Flipping bit 6 of the first and of the last compared answer byte must each fail the write
    // without changing the line count.
    for (const std::size_t at : {layout.answer_first, layout.answer_first + layout.compared - 1}) {
      SCOPED_TRACE(testing::Message() << "R[" << at << "] differs");
      WriteFixture f(layout);
      f.answer[at] ^= 0x40;
      Lines lines;
      EXPECT_FALSE(f.Check(layout, lines));
      ASSERT_EQ(lines.size(), layout.shown + 2);
      EXPECT_EQ(lines.back(), kWriteBad);
    }
    {
      SCOPED_TRACE("the byte after the compared ones differs");
      WriteFixture f(layout);
      // The copy and answer differ just past the compared range and the write still passes, so the
      // compared count is exact.
      f.copy[layout.copy_first + layout.compared] = 0x5A;
      f.answer[layout.answer_first + layout.compared] = 0xA5;
      Lines lines;
      EXPECT_TRUE(f.Check(layout, lines));
      EXPECT_EQ(lines.back(), kWriteOk);
    }
    // A result other than 1 stops after the CRC-bad line: one line fewer and no write verdict.
    for (const std::uint8_t result : {0, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "result " << int{result});
      WriteFixture f(layout);
      f.answer[layout.result_at] = result;
      Lines lines;
      EXPECT_FALSE(f.Check(layout, lines));
      ASSERT_EQ(lines.size(), layout.shown + 1);
      EXPECT_EQ(lines.back(), kCrcBad);
    }
  }
}

TEST(ConfigWordWrite, NamesTheInformationBlockProtectionOnlyWhenTheWriteFailed) {
  for (const WriteLayout& layout : kWriteLayouts) {
    SCOPED_TRACE(testing::Message() << "IC_type " << layout.IC_type);
    // For IC_type 13, which has no protection byte, R[12] is a word.
    const std::size_t protection_at = layout.protection_at.value_or(12);
    const bool has_protection = layout.protection_at.has_value();
    struct Case {
      std::uint8_t protection;
      bool differs;
      std::vector<std::string> tail;
    };
    // The protection line appears only when bit 1 is set (0x02) and the write failed: 0xFD has bit
    // 1 clear, and 0xFF with an equal answer passes without it.
    const Case cases[] = {
        {0x02, true, has_protection ? With({kCrcOk, kWriteBad}, {kProtected}) : With({kCrcOk, kWriteBad}, {})},
        {0xFD, true, {kCrcOk, kWriteBad}},
        {0xFF, false, {kCrcOk, kWriteOk}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "protection " << int{c.protection} << (c.differs ? " differing" : " equal"));
      WriteFixture f(layout);
      f.answer[protection_at] = c.protection;
      // Without this copy, writing R[12] for IC_type 13 would make the compared words differ.
      if (layout.IC_type == 13) f.copy[protection_at - 2] = c.protection;  // keep the word as written
      // For the other families the protection byte lies outside the compared range, so only this
      // flip decides the write.
      if (c.differs) f.answer[layout.answer_first] ^= 0x40;
      Lines lines;
      EXPECT_EQ(f.Check(layout, lines), !c.differs);
      // Only the tail is compared, since the number of shown lines differs per family.
      ASSERT_GE(lines.size(), c.tail.size());
      EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(c.tail.size()), lines.end()),
                c.tail);
    }
  }
}

TEST(ConfigWordWrite, Zq3102ProtectedWithADifferingWord4) {
  std::vector<std::uint8_t> copy = Copy();
  Report answer = Answer({{12, 0x02}, {26, 1}});
  // answer[13..20] gets copy[1..8], matching everything before word 4 is overwritten.
  for (std::size_t i = 1; i <= 8; ++i) answer[12 + i] = copy[i];
  // R[16] is word 4 for ZQ3102, so 0x00 against copy[4]=0x14 fails the write while R[12]=0x02 adds
  // the protection line.
  answer[16] = 0x00;  // word 4 read back
  Lines lines;
  EXPECT_FALSE(CheckConfigWordAnswer(answer, 2, copy, 9, lines));
  EXPECT_THAT(lines, ElementsAreArray({
                         "写入配置字1-8:0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18",
                         "读回配置字1-8:0x11 0x12 0x13 0x00 0x15 0x16 0x17 0x18",
                         "编程器:读回CRC1: 0x96",
                         "编程器:读回CRC2: 0x97",
                         "编程器:读回CRC3: 0x98",
                         "编程器:读回CRC4: 0x99",
                         kCrcOk,
                         kWriteBad,
                         kProtected,
                     }));
}

// The ZQ3105 and ZQ3106 groups send nine bytes (copy 0-8): copy byte 9 is
// left from an earlier operation and must not fail the write.
TEST(ConfigWordWrite, IgnoresACopyByteThatWasNotSent) {
  struct Case {
    int IC_type;
    std::size_t sent;
    std::uint8_t word5;
    bool written;
  } const cases[] = {
      {5, 9, 0x14, true}, {7, 9, 0x15, true}, {3, 10, 0x15, false}, {4, 10, 0x17, false}, {6, 10, 0x15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "IC_type " << c.IC_type << " sent " << c.sent);
    std::vector<std::uint8_t> copy = Copy();
    copy[5] = c.word5;
    Report answer = Answer({{26, 1}});
    // R[13..21] get copy[1..9]; R[17] thus carries the per-case word 5.
    for (std::size_t i = 1; i <= 9; ++i) answer[12 + i] = copy[i];
    // Only families that compare nine bytes (sent 10) reach R[21], so only they fail.
    copy[9] = 0x77;  // R[21] still holds 0x19
    Lines lines;
    EXPECT_EQ(CheckConfigWordAnswer(answer, c.IC_type, copy, c.sent, lines), c.written);
    EXPECT_EQ(lines.back(), c.written ? kWriteOk : kWriteBad);
  }
}

// Word 5 of the write's answer (R[17]) tells the group's variants apart as in
// the read-back; the other families do not look at it.
TEST(ConfigWordWrite, RejectsTheOtherVariantOfAGroup) {
  struct Case {
    int IC_type;
    std::uint8_t word5;
    bool accepted;
  } const cases[] = {
      {1, 0x00, true},  {1, 0xFF, true},  {2, 0x00, true},  {2, 0xFF, true},  {3, 0x00, true},
      {3, 0x02, false}, {4, 0x02, true},  {4, 0x00, false}, {5, 0x02, true},  {5, 0x01, false},
      {6, 0x01, true},  {6, 0x03, false}, {7, 0x01, true},  {7, 0x02, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "IC_type " << c.IC_type << " word 5 " << int{c.word5});
    // Indexing by IC_type-1 relies on kWriteLayouts listing types 1..13 in order, which the next
    // assertion checks.
    const WriteLayout& layout = kWriteLayouts[c.IC_type - 1];
    ASSERT_EQ(layout.IC_type, c.IC_type);
    WriteFixture f(layout);
    f.copy[5] = c.word5;
    // R[17] is compared with copy[5], so both are set and the compared bytes still match.
    f.answer[17] = c.word5;
    Lines lines;
    EXPECT_EQ(f.Check(layout, lines), c.accepted);
    // A rejected variant shows the CRC-bad line and stops, exactly like a refused result, with one
    // line fewer.
    ASSERT_EQ(lines.size(), layout.shown + (c.accepted ? 2 : 1));
    EXPECT_EQ(lines.back(), c.accepted ? kWriteOk : kCrcBad);
  }
}

TEST(ConfigWordWrite, SecondStepOfMcu02AndMcu04) {
  // MCU02 sends all three bytes for words 0, 10 and 11; MCU04 is given only the first two, for
  // words 0 and 30.
  const std::vector<std::uint8_t> sent{0x5A, 0x6B, 0x7C};
  struct Case {
    const char* name;
    int IC_type;
    Bytes set;
    std::vector<std::string> lines;
    bool written;
  };
  // Read back from R[7..9] with CRC0, CRC10 and CRC11 from R[12..14]; the result is R[17].
  const std::vector<std::string> mcu02{"编程器:写入配置字0,10,11: 0x5a 0x6b 0x7c",
                                       "编程器:读回配置字0,10,11: 0x5a 0x6b 0x7c", "编程器:读回CRC0: 0x8c",
                                       "编程器:读回CRC10: 0x8d", "编程器:读回CRC11: 0x8e"};
  // MCU04 reads back R[7] and R[8], and its two CRCs come from R[12] and R[13].
  const std::vector<std::string> mcu04{"编程器:写入配置字0,30: 0x5a 0x6b", "编程器:读回配置字0,30: 0x5a 0x6b",
                                       "编程器:读回CRC0: 0x8c", "编程器:读回CRC30: 0x8d"};
  // These bytes equal the sent ones, so by default the second step reads back as written.
  const Bytes read_back{{7, 0x5A}, {8, 0x6B}, {9, 0x7C}};
  const Case cases[] = {
      {"written", 10, Plus(read_back, {{17, 1}}), With(mcu02, {"配置字0,10,11 CRC校验正确!", "配置字0,10,11写入正确!"}),
       true},
      {"written", 11, Plus(read_back, {{17, 1}}), With(mcu02, {"配置字0,10,11 CRC校验正确!", "配置字0,10,11写入正确!"}),
       true},
      {"written", 12, Plus(read_back, {{17, 1}}), With(mcu02, {"配置字0,10,11 CRC校验正确!", "配置字0,10,11写入正确!"}),
       true},
      {"CRC bad", 12, Plus(read_back, {{17, 2}}), mcu02, false},
      {"word 11 differs",
       10,
       Plus(read_back, {{9, 0x7D}, {17, 1}}),
       {"编程器:写入配置字0,10,11: 0x5a 0x6b 0x7c", "编程器:读回配置字0,10,11: 0x5a 0x6b 0x7d", "编程器:读回CRC0: 0x8c",
        "编程器:读回CRC10: 0x8d", "编程器:读回CRC11: 0x8e", "配置字0,10,11 CRC校验正确!"},
       false},
      // R[9] is no part of MCU04's answer.
      {"written",
       13,
       {{7, 0x5A}, {8, 0x6B}, {9, 0x00}, {17, 1}},
       With(mcu04, {"配置字0,30 CRC校验正确!", "配置字0,30写入正确!"}),
       true},
      {"CRC bad", 13, {{7, 0x5A}, {8, 0x6B}, {17, 0}}, mcu04, false},
      {"word 30 differs",
       13,
       {{7, 0x5A}, {8, 0x6C}, {17, 1}},
       {"编程器:写入配置字0,30: 0x5a 0x6b", "编程器:读回配置字0,30: 0x5a 0x6c", "编程器:读回CRC0: 0x8c",
        "编程器:读回CRC30: 0x8d", "配置字0,30 CRC校验正确!"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", IC_type " << c.IC_type);
    const std::span<const std::uint8_t> bytes =
        c.IC_type == 13 ? std::span<const std::uint8_t>(sent).first(2) : std::span<const std::uint8_t>(sent);
    Lines lines;
    // A refused result stops after the CRC lines with no verdict; a mismatch adds the CRC-ok line
    // but no written line.
    EXPECT_EQ(CheckSecondStepAnswer(Answer(c.set), c.IC_type, bytes, lines), c.written);
    EXPECT_THAT(lines, ElementsAreArray(c.lines));
  }
}

// ---------------------------------------------------------------------------
// Configuration stage of the one-click write

TEST(ConfigStage, Zq3120WordsLockedAndUnlocked) {
  // The sent words are compared with R[12..14], and their CRCs come from R[15] and R[16].
  const std::vector<std::uint8_t> sent{0x0E, 0x87, 0x3C};
  const Bytes read_back{{12, 0x0E}, {13, 0x87}, {14, 0x3C}};
  const std::vector<std::string> crcs{"编程器:读回CRC1: 0x8f", "编程器:读回CRC2: 0x90"};
  struct Case {
    const char* name;
    bool locked;
    Bytes set;
    const char* read_back_line;
    std::vector<std::string> verdict;
    bool written;
  } const cases[] = {
      {"written",
       false,
       Plus(read_back, {{26, 1}}),
       "编程器:读回配置字: 0x0e 0x87 0x3c ",
       {kCrcOk, "写入配置字正确!"},
       true},
      {"written",
       true,
       Plus(read_back, {{26, 1}}),
       "编程器:读回配置字: 0x0e 0x87 0x3c ",
       {kCrcOk, "写入配置字正确!"},
       true},
      {"CRC bad", false, Plus(read_back, {{26, 0}}), "编程器:读回配置字: 0x0e 0x87 0x3c ", {kCrcBad}, false},
      {"CRC bad", true, Plus(read_back, {{26, 2}}), "编程器:读回配置字: 0x0e 0x87 0x3c ", {kCrcBad}, false},
      {"word 2 differs",
       false,
       Plus(read_back, {{14, 0x3D}, {26, 1}}),
       "编程器:读回配置字: 0x0e 0x87 0x3d ",
       {kCrcOk, "写入配置错误!"},
       false},
      // With the lock the chip's own words were sent, and they are compared too.
      {"word 0 differs",
       true,
       Plus(read_back, {{12, 0x0F}, {26, 1}}),
       "编程器:读回配置字: 0x0f 0x87 0x3c ",
       {kCrcOk, "写入配置错误!"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.locked ? ", locked" : ", unlocked"));
    // With the lock the written line masks the first two bytes yet still shows the third, 0x3c.
    std::vector<std::string> expected{
        c.locked ? "编程器:写入配置字: 锁定 锁定 0x3c" : "编程器:写入配置字: 0x0e 0x87 0x3c", c.read_back_line};
    expected.insert(expected.end(), crcs.begin(), crcs.end());
    expected.insert(expected.end(), c.verdict.begin(), c.verdict.end());
    Lines lines;
    // R[26]=1 lets the comparison decide; any other result ends on the CRC-bad line with no write
    // verdict.
    EXPECT_EQ(CheckStageWordsAnswer(Answer(c.set), sent, c.locked, lines), c.written);
    EXPECT_THAT(lines, ElementsAreArray(expected));
  }
}

TEST(ConfigStage, Cfg0InBothLanguages) {
  struct Case {
    Language language;
    std::uint8_t chip;  // R[3]
    std::vector<std::string> lines;
    bool ok;
  } const cases[] = {
      {Language::kChinese, 0x5A, {"编程器:写入配置字0: 0x5a", "编程器:读回配置字0: 0x5a", "配置字0正确!"}, true},
      {Language::kChinese, 0xA5, {"编程器:写入配置字0: 0x5a", "编程器:读回配置字0: 0xa5", "配置字0错误!"}, false},
      {Language::kEnglish, 0x5A, {"CFG0 TO Write: 0x5a", "CFG0 OF Reading Back: 0x5a", "CFG0 OK!"}, true},
      {Language::kEnglish, 0x5B, {"CFG0 TO Write: 0x5a", "CFG0 OF Reading Back: 0x5b", "CFG0 ERR!"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "language " << int(c.language) << " R[3] " << int{c.chip});
    Lines lines;
    // R[3] is compared with the expected 0x5A; only this test switches the lines to English.
    EXPECT_EQ(CheckStageCfg0Answer(Answer({{3, c.chip}}), 0x5A, c.language, lines), c.ok);
    EXPECT_THAT(lines, ElementsAreArray(c.lines));
  }
}

// ---------------------------------------------------------------------------
// Trim-word write

TEST(TrimAnswer, ShowsWrittenAndReadBackTrimWordsPerFamily) {
  // Five-byte families read back R[7..11], after the written bytes 0x20..0x24.
  const std::vector<std::string> five{"编程器:写入修调字: 0x20 0x21 0x22 0x23 0x24",
                                      "编程器:读回修调字: 0x87 0x88 0x89 0x8a 0x8b"};
  struct Case {
    int IC_type;
    std::size_t sent;
    Bytes set;
    std::vector<std::string> lines;
  } const cases[] = {
      {0, 3, {}, {"编程器:写入修调字: 0x20 0x21 0x22 ", "编程器:读回修调字: 0x87 0x88 0x89 "}},
      {1, 4, {}, {"编程器:写入修调字: 0x20 0x21 0x22 0x23", "编程器:读回修调字: 0x87 0x88 0x89 0x8a"}},
      {2, 5, {}, five},
      {3, 5, {}, five},
      {4, 5, {}, five},
      {6, 5, {}, five},
      {5, 5, {{16, 1}}, five},
      {7, 5, {{16, 1}}, five},
      {8,
       8,
       {{18, 1}},
       {"编程器:写入修调字: 0x20 0x21 0x22 0x23 0x24 0x25 0x26 0x27",
        "编程器:读回修调字: 0x8a 0x8b 0x8c 0x8d 0x8e 0x8f 0x90 0x91"}},
      {9,
       8,
       {{18, 1}},
       {"编程器:写入修调字: 0x20 0x21 0x22 0x23 0x24 0x25 0x26 0x27",
        "编程器:读回修调字: 0x8a 0x8b 0x8c 0x8d 0x8e 0x8f 0x90 0x91"}},
      {10,
       11,
       {{24, 1}},
       {"编程器:写入修调字: 0x20 0x21 0x22 0x23 0x24 0x25", "编程器:读回修调字: 0x8d 0x8e 0x8f 0x90 0x91 0x92",
        "编程器:写入修调字: 0x26 0x27 0x28 0x29 0x2a", "编程器:读回修调字: 0x93 0x94 0x95 0x96 0x97"}},
      {11,
       11,
       {{24, 1}},
       {"编程器:写入修调字: 0x20 0x21 0x22 0x23 0x24 0x25", "编程器:读回修调字: 0x8d 0x8e 0x8f 0x90 0x91 0x92",
        "编程器:写入修调字: 0x26 0x27 0x28 0x29 0x2a", "编程器:读回修调字: 0x93 0x94 0x95 0x96 0x97"}},
      {12,
       11,
       {{24, 1}},
       {"编程器:写入修调字: 0x20 0x21 0x22 0x23 0x24 0x25", "编程器:读回修调字: 0x8d 0x8e 0x8f 0x90 0x91 0x92",
        "编程器:写入修调字: 0x26 0x27 0x28 0x29 0x2a", "编程器:读回修调字: 0x93 0x94 0x95 0x96 0x97"}},
      {13,
       38,
       {{40, 1}},
       {"编程器:写入修调字0~4: 0x20 0x21 0x22 0x23 0x24", "编程器:读回修调字0~4: 0x95 0x96 0x97 0x98 0x99",
        "编程器:写入修调字5~9: 0x25 0x26 0x27 0x28 0x29", "编程器:读回修调字5~9: 0x9a 0x9b 0x9c 0x9d 0x9e",
        "编程器:写入修调字21~25: 0x2a 0x2b 0x2c 0x2d 0x2e", "编程器:读回修调字21~25: 0x9f 0xa0 0xa1 0xa2 0xa3",
        "编程器:写入修调字test/osc/pldo/pw: 0x2f 0x30 0x31 0x32",
        "编程器:读回修调字test/osc/pldo/pw: 0xa4 0xa5 0xa6 0xa7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "IC_type " << c.IC_type);
    // Sent bytes hold 0x20+k, distinct from both Copy() and the answer fill.
    const std::vector<std::uint8_t> sent = [&] {
      std::vector<std::uint8_t> bytes(c.sent);
      for (std::size_t k = 0; k < c.sent; ++k) bytes[k] = static_cast<std::uint8_t>(0x20 + k);
      return bytes;
    }();
    Lines lines;
    // IC_type 0 and 1 read back 3 and 4 bytes from R[7]; 8 and 9 read back R[10..17]; 10-12 split
    // 11 bytes as 6 and 5 from R[13..23]. IC_type 13 shows 19 of its 38 bytes in four groups from
    // R[21..39].
    EXPECT_TRUE(ShowTrimAnswer(Answer(c.set), c.IC_type, sent, lines));
    EXPECT_THAT(lines, ElementsAreArray(c.lines));
  }
}

TEST(TrimAnswer, RefusedWriteShowsOnlyTheCrcError) {
  struct Case {
    int IC_type;
    std::size_t sent;
    std::size_t result_at;
  } const cases[] = {{5, 5, 16},   {7, 5, 16},   {8, 8, 18},   {9, 8, 18},
                     {10, 11, 24}, {11, 11, 24}, {12, 11, 24}, {13, 38, 40}};
  for (const Case& c : cases) {
    for (const std::uint8_t result : {0, 2, 0xFF}) {
      SCOPED_TRACE(testing::Message() << "IC_type " << c.IC_type << " result " << int{result});
      Lines lines;
      // Result bytes are R[16], R[18], R[24] and R[40] by family; any value other than 1 refuses
      // the write with a single CRC-error line.
      EXPECT_FALSE(ShowTrimAnswer(Answer({{c.result_at, result}}), c.IC_type, Copy(c.sent), lines));
      EXPECT_THAT(lines, ElementsAreArray({"写修调命令CRC出错!"}));
    }
  }
}

// Families without a result byte show their trim words whatever the answer
// holds where other families keep theirs.
TEST(TrimAnswer, FamiliesWithoutResultByteAlwaysShowBothLines) {
  struct Case {
    int IC_type;
    std::size_t sent;
  } const cases[] = {{0, 3}, {1, 4}, {2, 5}, {3, 5}, {4, 5}, {6, 5}};
  for (const Case& c : cases) {
    for (const std::uint8_t fill : {0x00, 0x02, 0xFF}) {
      SCOPED_TRACE(testing::Message() << "IC_type " << c.IC_type << " answer filled with " << int{fill});
      Report answer;
      // Filling every byte with 0x00, 0x02 or 0xFF covers the positions other families use as
      // result bytes, and the answer still passes.
      answer.fill(fill);
      Lines lines;
      EXPECT_TRUE(ShowTrimAnswer(answer, c.IC_type, Copy(c.sent), lines));
      ASSERT_EQ(lines.size(), 2u);
      // Only the prefix is checked, since Copy() gives 0x10.. and the sent count differs per
      // family.
      EXPECT_TRUE(lines[0].starts_with("编程器:写入修调字: 0x10 0x11 0x12"));
      EXPECT_TRUE(lines[1].starts_with("编程器:读回修调字: "));
    }
  }
}

}  // namespace
}  // namespace workstation::operations
