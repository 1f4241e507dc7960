/*
 * Tests for the ZQ3103 configuration and trim pages, whose titles, default CFG5 and flash size
 * depend on the ic_type passed to LoadSettings. Each known type reads and writes its own
 * Parameters.ini sections, so values saved under one type are invisible to another. Loading with
 * an unknown type leaves the previous title and bytes as they were. The helpers drive combos and
 * check boxes alike, and the tests compare byte values, labels and the exact INI text written by
 * Save.
 */
#include "workstation/chippages/families/zq3103.h"

#include <gtest/gtest.h>

#include "tests/support/native_newlines.h"
#include "tests/support/temp_dir.h"

namespace workstation::chippages {
namespace {

// A selection of -1 shows as "(none)".
std::string Shown(const ChipPage& page, int id) {
  const auto& control = page.control(id);
  return control.selection < 0 ? "(none)" : control.entries[static_cast<std::size_t>(control.selection)];
}

// A combo box takes the entry, a check box the state 0 or 1.
void Choose(ChipPage& page, int id, int entry) {
  if (page.control(id).entries.empty())
    page.Check(id, entry != 0);
  else
    page.Select(id, entry);
}

// Nothing is loaded here because each test has to choose an ic_type first.
class Zq3103Test : public ::testing::Test {
 protected:
  test_support::TempDir dir_;
  common::ini::PrivateProfile parameters_{dir_ / "Parameters.ini"};
  Zq3103ConfigPage config_;
  Zq3103TrimPage trim_;
};

// Type 3 uses the ZQ3150 names, type 4 ZQ3160 and type 6 ZQ3105W/3103. Types 3 and 6 share CFG5
// 0x05 and 16kByte, while type 4 gets 0x07 and 32kByte. The tables that follow the loop see the
// state from the last load, type 6.
TEST_F(Zq3103Test, DefaultsWithoutParametersIniDependOnTheType) {
  EXPECT_EQ(config_.title(), "ZQ3103/3160配置字界面") << "before a type is known";
  EXPECT_EQ(trim_.title(), "ZQ3103/3160修调界面") << "before a type is known";
  struct Case {
    int ic_type;
    const char* config_title;
    const char* trim_title;
    const char* cfg5;
    const char* flash;
  };
  for (const Case& c : {Case{3, "ZQ3150配置字界面", "ZQ3150修调界面", "CFG_5 = 0x05", "16kByte"},
                        Case{4, "ZQ3160配置字界面", "ZQ3160修调界面", "CFG_5 = 0x07", "32kByte"},
                        Case{6, "ZQ3105W/3103配置字界面", "ZQ3105W/3103修调界面", "CFG_5 = 0x05", "16kByte"}}) {
    config_.LoadSettings(parameters_, c.ic_type);
    trim_.LoadSettings(parameters_, c.ic_type);
    EXPECT_EQ(config_.title(), c.config_title);
    EXPECT_EQ(trim_.title(), c.trim_title);
    EXPECT_EQ(config_.label(5), c.cfg5) << c.ic_type;
    EXPECT_EQ(Shown(config_, 1200), c.flash) << c.ic_type;
  }
  // CFG2 0x1F decodes as 0x1F XOR 0x0B = 20, which is "1.27147". Combo 1196 shows no selection
  // even though CFG4 is 0xFE.
  const std::pair<int, const char*> shown[] = {
      {1192, "不测试"}, {1193, "10630.1"}, {1194, "1.27147"}, {1195, "67.375"}, {1196, "(none)"}};
  for (const auto& [id, text] : shown) EXPECT_EQ(Shown(config_, id), text) << id;
  for (const auto& [id, checked] : {std::pair{1190, true}, {1191, false}, {1197, true}, {1198, true}})
    EXPECT_EQ(config_.control(id).checked, checked) << id;
  const char* labels[] = {"CFG_0 = 0x03", "CFG_1 = 0x3f", "CFG_2 = 0x1f", "CFG_3 = 0x1f", "CFG_4 = 0xfe",
                          "CFG_5 = 0x05", "CFG_6 = 0xff", "CFG_7 = 0xff", "CFG_8 = 0xff", "CFG_9 = 0xff"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(config_.label(i), labels[i]);
  EXPECT_EQ(config_.control(1203).text, "ff");
  EXPECT_EQ(trim_.label(0), "CFG_0 = 0x3f");
  EXPECT_EQ(trim_.label(4), "OSC_REG = 0x00");
  EXPECT_EQ(Shown(trim_, 1241), "OSC_1M");
  EXPECT_FALSE(std::filesystem::exists(parameters_.path())) << "loading never creates the file";
}

// The INI section is the one read by type 3, and every byte is 0xFF, so each result shows the
// cleared bits. 1194 writes entry XOR 0x0B: 0 gives 0x0B, 11 gives 0 and 31 gives 0x14. 1196
// writes the entry shifted left by one, so 127 gives 0xFE, 64 gives 0x80, and bit 0 is cleared.
TEST_F(Zq3103Test, FieldCodesRewriteOnlyTheirBitsAndClearTheReservedOnes) {
  dir_.Write("Parameters.ini",
             "[ZQ3150CFGS]\nm_n_ZQ3103_CFG0=255\nm_n_ZQ3103_CFG1=255\nm_n_ZQ3103_CFG2=255\nm_n_ZQ3103_CFG3=255\n"
             "m_n_ZQ3103_CFG4=255\nm_n_ZQ3103_CFG5=255\n[ZQ3150ADTS]\nm_n_ZQ3103_ADTCFG4=255\n");
  struct Case {
    bool trim_page;
    int control;
    int entry;
    int byte;
    std::uint8_t value;
  };
  for (const Case& c : {
           Case{false, 1190, 0, 0, 0x01},  // inf unchecked: bits 7..1 cleared
           Case{false, 1191, 1, 0, 0x02},  // main checked writes 0
           Case{false, 1191, 0, 0, 0x03},  Case{false, 1192, 0, 1, 0x1F},
           Case{false, 1193, 8, 1, 0x3F},  // code 0x1F, bit 5 kept
           Case{false, 1193, 23, 1, 0x20}, Case{false, 1194, 0, 2, 0x0B},
           Case{false, 1194, 11, 2, 0x00}, Case{false, 1194, 31, 2, 0x14},
           Case{false, 1195, 16, 3, 0x10}, Case{false, 1196, 127, 4, 0xFE},
           Case{false, 1196, 64, 4, 0x80}, Case{false, 1197, 1, 5, 0x07},
           Case{false, 1198, 0, 5, 0x06},  Case{true, 1235, 0, 0, 0x1F},
           Case{true, 1236, 0, 0, 0x37},   Case{true, 1237, 31, 1, 0x14},
           Case{true, 1239, 1, 3, 0x02},   Case{true, 1240, 0, 4, 0x03},
           Case{true, 1241, 2, 4, 0x06},   Case{true, 1241, 3, 4, 0x07},
       }) {
    Zq3103ConfigPage config;
    Zq3103TrimPage trim;
    ChipPage& page = c.trim_page ? static_cast<ChipPage&>(trim) : config;
    // Both pages are loaded with type 3 even though the case checks only one of them.
    config.LoadSettings(parameters_, 3);
    trim.LoadSettings(parameters_, 3);
    Choose(page, c.control, c.entry);
    EXPECT_EQ(page.byte(c.byte), c.value) << c.control << " entry " << c.entry;
  }
}

// The flash-size combo follows the type: changing it alters no byte, and the next load resets it
// to the type's size.
TEST_F(Zq3103Test, FlashSizeFollowsTheTypeAndWritesNothing) {
  config_.LoadSettings(parameters_, 3);
  const std::vector<std::uint8_t> before = config_.ConfigWriteBytes();
  config_.Select(1200, 1);
  EXPECT_EQ(config_.ConfigWriteBytes(), before);
  ASSERT_EQ(config_.Save(parameters_), "");
  config_.LoadSettings(parameters_, 3);
  EXPECT_EQ(Shown(config_, 1200), "16kByte") << "the size is never stored";
}

// Type 4 saves into [ZQ3103/3160CFGS]. 1196 entry 3 gives CFG4 3 << 1 = 6, and "5a" gives CFG8 90.
// ConfigWriteBytes here returns ten bytes, CFG0..CFG9.
TEST_F(Zq3103Test, SaveWritesEveryKeyInOrderAndLoadsBack) {
  config_.LoadSettings(parameters_, 4);
  config_.Select(1196, 3);
  config_.SetText(1202, "5a");
  ASSERT_EQ(config_.Save(parameters_), "");
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[ZQ3103/3160CFGS]\nm_check_ZQ3103_inf=1\nm_check_ZQ3103_main=0\nm_com_ZQ3103_Rbtest=1\n"
                "m_com_ZQ3103_Rb=8\nm_com_ZQ3103_Bg=20\nm_com_ZQ3103_Trim=31\nm_com_ZQ3103_Osc=3\n"
                "m_check_ZQ3103_Lp=1\nm_check_ZQ3103_Ad=1\nm_n_ZQ3103_CFG0=3\nm_n_ZQ3103_CFG1=63\n"
                "m_n_ZQ3103_CFG2=31\nm_n_ZQ3103_CFG3=31\nm_n_ZQ3103_CFG4=6\nm_n_ZQ3103_CFG5=7\n"
                "m_n_ZQ3103_CFG6=255\nm_n_ZQ3103_CFG7=255\nm_n_ZQ3103_CFG8=90\nm_n_ZQ3103_CFG9=255\n"));

  Zq3103ConfigPage reloaded;
  reloaded.LoadSettings(parameters_, 4);
  EXPECT_EQ(reloaded.control(1196).selection, 3);
  EXPECT_EQ(reloaded.control(1202).text, "5a");
  EXPECT_EQ(reloaded.ConfigWriteBytes(),
            (std::vector<std::uint8_t>{0x03, 0x3F, 0x1F, 0x1F, 0x06, 0x07, 0xFF, 0xFF, 0x5A, 0xFF}));

  // Reloading the same page with type 6 reads the ZQ3105 section, which is absent, so the defaults
  // return.
  reloaded.LoadSettings(parameters_, 6);
  EXPECT_EQ(reloaded.control(1196).selection, -1) << "each type keeps its own section";
  EXPECT_EQ(reloaded.byte(8), 0xFF);
}

// Type 6 trims go into [ZQ3105CFGS] and [ZQ3105ADTS]. 1237 entry 0 gives CFG2 0 XOR 0x0B = 0x0B,
// and 1241 entry 1 gives ADTCFG4 1. The trim bytes are CFG1..CFG4 followed by ADTCFG4.
TEST_F(Zq3103Test, TrimSaveReachesTheConfigurationPageOfTheSameType) {
  trim_.LoadSettings(parameters_, 6);
  trim_.Select(1237, 0);
  trim_.Select(1241, 1);
  ASSERT_EQ(trim_.Save(parameters_), "");
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[ZQ3105CFGS]\nm_com_ZQ3103_Rbtest=1\nm_com_ZQ3103_Rb=8\nm_com_ZQ3103_Bg=0\nm_com_ZQ3103_Trim=31\n"
                "m_com_ZQ3103_Osc=-1\nm_n_ZQ3103_CFG1=63\nm_n_ZQ3103_CFG2=11\nm_n_ZQ3103_CFG3=31\n"
                "m_n_ZQ3103_CFG4=254\n\n\n[ZQ3105ADTS]\nm_com_ZQ3103_Adten=0\nm_com_ZQ3103_Adtclk=1\n"
                "m_n_ZQ3103_ADTCFG4=1\n"));
  EXPECT_EQ(trim_.TrimWriteBytes(), (std::vector<std::uint8_t>{0x3F, 0x0B, 0x1F, 0xFE, 0x01}));

  config_.LoadSettings(parameters_, 6);
  EXPECT_EQ(config_.byte(2), 0x0B);
  EXPECT_EQ(Shown(config_, 1194), "1.03252");
  config_.LoadSettings(parameters_, 3);
  EXPECT_EQ(config_.byte(2), 0x1F) << "another type reads its own section";
}

// The file is rewritten with CFG0=0 in type 4's section after type 4 has loaded. Types 5, 7 and 13
// neither read that section nor change the titles, so byte 0 stays 0x03.
TEST_F(Zq3103Test, UnknownTypeOnlyFormatsTheLabels) {
  config_.LoadSettings(parameters_, 4);
  trim_.LoadSettings(parameters_, 4);
  dir_.Write("Parameters.ini", "[ZQ3103/3160CFGS]\nm_n_ZQ3103_CFG0=0\n");
  for (const int ic_type : {5, 7, 13}) {
    config_.LoadSettings(parameters_, ic_type);
    trim_.LoadSettings(parameters_, ic_type);
    EXPECT_EQ(config_.title(), "ZQ3160配置字界面") << ic_type;
    EXPECT_EQ(config_.byte(0), 0x03);
    EXPECT_EQ(config_.label(5), "CFG_5 = 0x07");
    EXPECT_EQ(trim_.title(), "ZQ3160修调界面");
  }
}

// Text that is not hex parses to 0, and "0x1ab" keeps only its low byte, 0xab.
TEST_F(Zq3103Test, HexEditsParseIntoTheAdcBytes) {
  config_.LoadSettings(parameters_, 3);
  struct Case {
    int edit;
    const char* text;
    int byte;
    const char* label;
  };
  for (const Case& c : {Case{1201, "1F", 7, "CFG_7 = 0x1f"}, Case{1202, "xyz", 8, "CFG_8 = 0x00"},
                        Case{1203, "0x1ab", 9, "CFG_9 = 0xab"}}) {
    config_.SetText(c.edit, c.text);
    EXPECT_EQ(config_.label(c.byte), c.label) << c.text;
  }
}

}  // namespace
}  // namespace workstation::chippages
