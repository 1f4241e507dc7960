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
  EXPECT_EQ(FindChip(-1), nullptr);
  EXPECT_EQ(FindChip(14), nullptr);
  EXPECT_EQ(FindChip(255), nullptr);
}

TEST(ChipCatalogue, LabelsAreUniqueAndFoundIgnoringCase) {
  std::set<std::string_view> labels;
  for (const ChipEntry& chip : ChipCatalogue()) {
    EXPECT_TRUE(labels.insert(chip.label).second) << chip.label;
    EXPECT_EQ(FindChipByLabel(chip.label), &chip);
  }
  ASSERT_NE(FindChipByLabel("zq3106/2701/02a"), nullptr);
  EXPECT_EQ(FindChipByLabel("zq3106/2701/02a")->IC_type, 7);
  EXPECT_EQ(FindChipByLabel("ZQ3106"), nullptr);
}

TEST(ChipCatalogue, GroupsThatShareOneFormat) {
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
  EXPECT_EQ(FindChip(1)->size_message.Pick(common::text::Language::kEnglish), "ZQ3101A不支持超过8k的文件!")
      << "rows without an English twin show Chinese";
  EXPECT_EQ(FindChip(9)->size_message.Pick(common::text::Language::kChinese), "ZQ4802Am16不支持超过16k的文件!");
  EXPECT_EQ(FindChip(13)->size_message.zh, "MCU04不支持超过15k的文件!");
  EXPECT_EQ(FindChip(0)->checksum_format, "CheckSum Value：0x%08X");
  EXPECT_EQ(FindChip(8)->checksum_format, "CheckSum Value：0x%08x");
  EXPECT_EQ(FindChip(7)->checksum_format, "打开文件的CheckSum值为：0x%08x");
  EXPECT_EQ(FindChip(12)->checksum_format, "打开文件的CheckSum值为：0x%08X");
}

}  // namespace
}  // namespace workstation::shell
