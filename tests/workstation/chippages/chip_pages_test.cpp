// The sixteen pages as the operations see them: which page serves which
// chip, and the bytes each operation takes, from a fresh workstation.
#include "workstation/chippages/chip_pages.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::chippages {
namespace {

std::vector<std::uint8_t> WithComplements(std::initializer_list<int> bytes) {
  std::vector<std::uint8_t> out;
  for (const int b : bytes) {
    out.push_back(static_cast<std::uint8_t>(b));
    out.push_back(static_cast<std::uint8_t>(~b));
  }
  return out;
}

class ChipPagesTest : public ::testing::Test {
 protected:
  ChipPagesTest() {
    for (int type = 0; type <= 13; ++type) {
      pages_.Load(type, PageKind::kConfiguration, parameters_);
      pages_.Load(type, PageKind::kTrim, parameters_);
    }
  }
  void LoadFor(int type) {
    pages_.Load(type, PageKind::kConfiguration, parameters_);
    pages_.Load(type, PageKind::kTrim, parameters_);
  }

  test_support::TempDir dir_;
  common::ini::PrivateProfile parameters_{dir_ / "Parameters.ini"};
  ChipPages pages_;
};

TEST_F(ChipPagesTest, EachChipGetsThePagesTheCatalogueNames) {
  for (const shell::ChipEntry& chip : shell::ChipCatalogue()) {
    ASSERT_NE(pages_.Page(chip.IC_type, PageKind::kConfiguration), nullptr);
    EXPECT_EQ(pages_.Page(chip.IC_type, PageKind::kConfiguration)->model().class_name,
              shell::FamilyOf(chip.family).config_page.class_name);
    EXPECT_EQ(pages_.Page(chip.IC_type, PageKind::kConfiguration)->model().dialog_id,
              shell::FamilyOf(chip.family).config_page.dialog_id);
    EXPECT_EQ(pages_.Page(chip.IC_type, PageKind::kTrim)->model().class_name,
              shell::FamilyOf(chip.family).trim_page.class_name);
    EXPECT_EQ(pages_.Page(chip.IC_type, PageKind::kTrim)->model().dialog_id,
              shell::FamilyOf(chip.family).trim_page.dialog_id);
  }
  EXPECT_EQ(pages_.Page(14, PageKind::kConfiguration), nullptr);
  EXPECT_EQ(pages_.Page(-1, PageKind::kTrim), nullptr);
  EXPECT_TRUE(pages_.ConfigWordWrite(14).empty());
}

TEST_F(ChipPagesTest, OperationByteCountsPerChip) {
  struct Row {
    int type;
    std::size_t config_write, second_step, trim_write, production;
  };
  for (const Row& row :
       {Row{0, 0, 0, 3, 2}, Row{1, 7, 0, 4, 1}, Row{2, 9, 0, 5, 1}, Row{3, 10, 0, 5, 1}, Row{4, 10, 0, 5, 1},
        Row{5, 9, 0, 5, 1}, Row{6, 10, 0, 5, 1}, Row{7, 9, 0, 5, 1}, Row{8, 15, 0, 8, 1}, Row{9, 15, 0, 8, 1},
        Row{10, 22, 3, 11, 0}, Row{11, 22, 3, 11, 0}, Row{12, 22, 3, 11, 0}, Row{13, 50, 2, 38, 1}}) {
    LoadFor(row.type);
    EXPECT_EQ(pages_.ConfigWordWrite(row.type).size(), row.config_write) << row.type;
    EXPECT_EQ(pages_.ConfigWordSecondStep(row.type).size(), row.second_step) << row.type;
    EXPECT_EQ(pages_.TrimWordWrite(row.type).size(), row.trim_write) << row.type;
    EXPECT_EQ(pages_.ProductionFileBytes(row.type).size(), row.production) << row.type;
  }
}

TEST_F(ChipPagesTest, DefaultBytesTheWritesSend) {
  EXPECT_EQ(pages_.ConfigWordWrite(13), WithComplements({1,   31,  63,  201, 45,  255, 63,  100, 127, 15, 255, 7, 3,
                                                         255, 255, 255, 3,   255, 255, 255, 34,  106, 40, 24,  0}));
  EXPECT_EQ(pages_.ConfigWordSecondStep(13), (std::vector<std::uint8_t>{0xFF, 0xFF}));
  LoadFor(11);
  EXPECT_EQ(pages_.ConfigWordWrite(11), WithComplements({127, 127, 255, 13, 78, 255, 255, 255, 255, 100, 239}));
  EXPECT_EQ(pages_.ConfigWordSecondStep(11), (std::vector<std::uint8_t>{255, 255, 255}));
  EXPECT_EQ(pages_.TrimWordWrite(11), (std::vector<std::uint8_t>{127, 127, 255, 13, 78, 63, 31, 24, 100, 255, 255}));
  EXPECT_EQ(pages_.ProductionFileBytes(0), (std::vector<std::uint8_t>{0x87, 0x0F})) << "CFG_1, then CFG_0";
  EXPECT_EQ(pages_.ProductionFileBytes(1), (std::vector<std::uint8_t>{0xEA}));
  EXPECT_EQ(pages_.ConfigStage(1, {}), (std::vector<std::uint8_t>{0xEA}));
  EXPECT_TRUE(pages_.ConfigStage(12, {}).empty());
}

TEST_F(ChipPagesTest, Zq3120LockKeepsTheChipsWordsInTheConfigurationStage) {
  const std::uint8_t read_back[] = {0x0E, 0x87, 0x55};
  EXPECT_EQ(pages_.ConfigStage(0, read_back), (std::vector<std::uint8_t>{0x0E, 0x87, 0x07})) << "locked by default";
  pages_.Page(0, PageKind::kConfiguration)->Check(1053, false);
  EXPECT_EQ(pages_.ConfigStage(0, read_back), (std::vector<std::uint8_t>{0x0F, 0x87, 0x07}));
}

}  // namespace
}  // namespace workstation::chippages
