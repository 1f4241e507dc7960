/*
 * Pins the chip catalogue rows that the rest of the workstation reads: labels, configuration and
 * trim page classes, EEPROM and trailer kinds, image limits, size messages and checksum texts, and
 * the programming and debug facts grouped by IC_type range. FindChip must accept exactly types 0
 * to 13, and FindChipByLabel must ignore case and refuse partial labels. Each entry's family is
 * looked up through FamilyOf, which holds the pages that several chips share.
 */
#include "workstation/shell/chip_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace workstation::shell {
namespace {

TEST(ChipCatalogue, RowsThatOtherPartsDependOn) {
  struct Row {
    int IC_type;
    std::string_view label;
    std::string_view config_page;
    bool page_told_variant;
    EepromKind eeprom;
    std::uint32_t image_limit;
    TrailerKind trailer;
    std::uint32_t plain_read_length;
  };
  // image_limit and plain_read_length are separate fields because they differ: type 0 allows 16382
  // bytes and reads 0x3FFE, the same count, but type 13 allows 15360 and reads 0x4000, which is
  // 16384.
  for (const Row& row : {
           Row{0, "ZQ3120", "CZQ3120Confg", false, EepromKind::kNoEeprom, 16382, TrailerKind::kTwoConfigBytes, 0x3FFE},
           Row{1, "ZQ3101", "CZQ3101Confg", false, EepromKind::kNoEeprom, 8191, TrailerKind::kConfigByte, 0x1FFF},
           Row{6, "ZQ3105W/ZQ3103", "CZQ3103Confg", true, EepromKind::kNoEeprom, 16320, TrailerKind::kConfigByte,
               0x3FC0},
           Row{7, "ZQ3106/2701/02A", "CZQ3106Confg", true, EepromKind::kFlashBlock, 30656,
               TrailerKind::kEepromBlockAndLength, 0x77C0},
           Row{9, "ZQ4802AM16", "CMCU01Confg", false, EepromKind::kNoEeprom, 16320, TrailerKind::kConfigByte, 0x3FC0},
           Row{10, "ZQ4905/ZQ4805", "CMCU02Confg", true, EepromKind::kEepromBuffers, 64512,
               TrailerKind::kAntiSerialMode, 0xFBFF},
           Row{13, "ZQ4902BMXX", "CMCU04", false, EepromKind::kEepromBuffers, 15360, TrailerKind::kConfigByte, 0x4000},
       }) {
    const ChipEntry* chip = FindChip(row.IC_type);
    ASSERT_NE(chip, nullptr) << row.IC_type;
    EXPECT_EQ(chip->label, row.label);
    EXPECT_EQ(FamilyOf(chip->family).config_page.class_name, row.config_page);
    EXPECT_EQ(chip->page_told_variant, row.page_told_variant);
    EXPECT_EQ(chip->eeprom, row.eeprom);
    EXPECT_EQ(chip->image_limit, row.image_limit);
    EXPECT_EQ(chip->trailer, row.trailer);
    EXPECT_EQ(chip->plain_read_length, row.plain_read_length);
  }
}

TEST(ChipCatalogue, OnlyTypesZeroToThirteenExist) {
  EXPECT_EQ(ChipCatalogue().size(), 14U);
  // A negative type, one past the end and 255 all find nothing.
  EXPECT_EQ(FindChip(-1), nullptr);
  EXPECT_EQ(FindChip(14), nullptr);
  EXPECT_EQ(FindChip(255), nullptr);
}

TEST(ChipCatalogue, LabelsAreUniqueAndFoundIgnoringCase) {
  std::set<std::string_view> labels;
  for (const ChipEntry& chip : ChipCatalogue()) {
    // insert's second member is false for a repeated label, so a duplicate fails here.
    EXPECT_TRUE(labels.insert(chip.label).second) << chip.label;
    // Looking up each exact label must return that very entry's address.
    EXPECT_EQ(FindChipByLabel(chip.label), &chip);
  }
  ASSERT_NE(FindChipByLabel("zq3106/2701/02a"), nullptr);
  EXPECT_EQ(FindChipByLabel("zq3106/2701/02a")->IC_type, 7);
  // Part of a slash-separated label finds nothing; only the whole label matches.
  EXPECT_EQ(FindChipByLabel("ZQ3106"), nullptr);
}

TEST(ChipCatalogue, GroupsThatShareOneFormat) {
  // Types 10 to 12 share one file-name prefix, three extensions and the configuration page of
  // dialog 185.
  for (const int IC_type : {10, 11, 12}) {
    const ChipEntry& chip = *FindChip(IC_type);
    EXPECT_EQ(chip.file_name_prefix, "QOR_ZQ4905_");
    EXPECT_EQ(chip.extensions.size(), 3U);
    EXPECT_EQ(FamilyOf(chip.family).config_page.dialog_id, 185);
  }
  for (const int IC_type : {3, 4, 6}) EXPECT_EQ(FamilyOf(FindChip(IC_type)->family).trim_page.class_name, "CZQ3103Adt");
  EXPECT_EQ(FamilyOf(FindChip(8)->family).trim_page.class_name, "MCU01Adt");
  EXPECT_EQ(FamilyOf(FindChip(13)->family).trim_page.class_name, "CMCU04_Adt");
}

TEST(ChipCatalogue, SizeMessagesAndChecksumTexts) {
  EXPECT_EQ(FindChip(0)->size_message.Pick(common::text::Language::kEnglish),
            "Error!The size of the file exceeds 16k!");
  // Pick falls back to the Chinese text when a row has no English one.
  EXPECT_EQ(FindChip(1)->size_message.Pick(common::text::Language::kEnglish), "ZQ3101A不支持超过8k的文件!")
      << "rows without an English twin show Chinese";
  EXPECT_EQ(FindChip(9)->size_message.Pick(common::text::Language::kChinese), "ZQ4802Am16不支持超过16k的文件!");
  EXPECT_EQ(FindChip(13)->size_message.zh, "MCU04不支持超过15k的文件!");
  // The format strings differ in hex case and wording from chip to chip, so each row carries its
  // own.
  EXPECT_EQ(FindChip(0)->checksum_format, "CheckSum Value：0x%08X");
  EXPECT_EQ(FindChip(8)->checksum_format, "CheckSum Value：0x%08x");
  EXPECT_EQ(FindChip(7)->checksum_format, "打开文件的CheckSum值为：0x%08x");
  EXPECT_EQ(FindChip(12)->checksum_format, "打开文件的CheckSum值为：0x%08X");
}

// The facts that decide how chains and the debugger behave, written out by
// IC_type range as the chips' documentation gives them.
TEST(ChipCatalogue, ProgrammingAndDebugFactsByRange) {
  // True when IC_type lies within any of the inclusive first-last pairs.
  const auto in = [](int IC_type, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [first, last] : ranges) {
      if (IC_type >= first && IC_type <= last) return true;
    }
    return false;
  };
  for (const ChipEntry& chip : ChipCatalogue()) {
    const int t = chip.IC_type;
    const ProgrammingFacts& p = chip.programming;
    EXPECT_EQ(p.checks_programming_mode, in(t, {{2, 13}})) << t;
    EXPECT_EQ(p.reports_exit_failure, in(t, {{3, 13}})) << t;
    EXPECT_EQ(p.checks_main_erase, in(t, {{5, 5}, {7, 13}})) << t;
    EXPECT_EQ(p.checks_info_erase, in(t, {{5, 5}, {7, 7}})) << t;
    // Type 0 programs configuration words, types 1 to 9 have a CFG0 stage and 10 to 13 have none;
    // the step count is 0 for type 0, 1 for types 1 to 9 and 2 for the rest.
    EXPECT_EQ(p.config_stage, t == 0            ? ConfigStage::kConfigWords
                              : in(t, {{1, 9}}) ? ConfigStage::kCfg0
                                                : ConfigStage::kNone)
        << t;
    EXPECT_EQ(p.config_word_steps, t == 0 ? 0 : in(t, {{1, 9}}) ? 1 : 2) << t;
    EXPECT_EQ(p.main_password, in(t, {{10, 13}})) << t;
    EXPECT_EQ(p.serial_code, in(t, {{10, 12}})) << t;
    EXPECT_EQ(p.variant_bit.has_value(), in(t, {{3, 9}})) << t;

    const DebugFacts& d = chip.debug;
    EXPECT_EQ(d.link, in(t, {{3, 13}}) ? DebugLink::kIic : DebugLink::kSerial) << t;
    // The debug link and the failed link agree except at type 13, which debugs over IIC but has
    // serial as its failed link.
    EXPECT_EQ(d.failed_link, in(t, {{3, 12}}) ? DebugLink::kIic : DebugLink::kSerial) << t;
    EXPECT_EQ(d.frames, in(t, {{0, 2}})   ? FrameFamily::kPlain
                        : in(t, {{3, 9}}) ? FrameFamily::kFlags24
                                          : FrameFamily::kFlags32)
        << t;
    EXPECT_EQ(d.touch_lowers_count, in(t, {{8, 13}})) << t;
    EXPECT_EQ(d.key_flag_column, in(t, {{3, 9}})) << t;
    EXPECT_EQ(d.ctk_parameters, in(t, {{3, 13}})) << t;
  }
}

}  // namespace
}  // namespace workstation::shell
