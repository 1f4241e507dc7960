/*
 * Tests for the ZQ3106 configuration and trim pages, which are loaded per ic_type. Type 5 uses the
 * ZQ3105/3154/3107 titles and type 7 the ZQ3106 titles. Type 5 saves into the ZQ3106 sections and
 * type 7 into the ZQ3107 sections, so each type sees only what was saved under its own type. The
 * trim page carries CFG1..CFG4 and an OSC_REG byte whose bits 4, 3, 2 and 1..0 belong to four
 * combos. Other ic_type values leave the pages as the last load set them.
 */
#include "workstation/chippages/families/zq3106.h"

#include <gtest/gtest.h>

#include "tests/support/native_newlines.h"
#include "tests/support/temp_dir.h"

namespace workstation::chippages {
namespace {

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

// The pages are not loaded here, because each test picks the type.
class Zq3106Test : public ::testing::Test {
 protected:
  test_support::TempDir dir_;
  common::ini::PrivateProfile parameters_{dir_ / "Parameters.ini"};
  Zq3106ConfigPage config_;
  Zq3106TrimPage trim_;
};

// Type 5 defaults CFG5 to 0x06 and type 7 to 0x07. The label tables that follow the loop see type
// 7's state. The trim labels name CFG1..CFG4 directly, followed by OSC_REG with its loaded default
// 0x18.
TEST_F(Zq3106Test, DefaultsWithoutParametersIniDependOnTheType) {
  struct Case {
    int ic_type;
    const char* config_title;
    const char* trim_title;
    const char* cfg5;
    const char* flash;
  };
  for (const Case& c : {Case{5, "ZQ3105/3154/3107配置字界面", "ZQ3105修调界面", "CFG_5 = 0x06", "16kByte"},
                        Case{7, "ZQ3106配置字界面", "ZQ3106修调界面", "CFG_5 = 0x07", "32kByte"}}) {
    config_.LoadSettings(parameters_, c.ic_type);
    trim_.LoadSettings(parameters_, c.ic_type);
    EXPECT_EQ(config_.title(), c.config_title);
    EXPECT_EQ(trim_.title(), c.trim_title);
    EXPECT_EQ(config_.label(5), c.cfg5) << c.ic_type;
    EXPECT_EQ(Shown(config_, 1277), c.flash) << c.ic_type;
  }
  const std::pair<int, const char*> shown[] = {
      {1273, "20190"}, {1274, "1.22236"}, {1275, "32.7652"}, {1276, "0.999488"}};
  for (const auto& [id, text] : shown) EXPECT_EQ(Shown(config_, id), text) << id;
  for (const auto& [id, checked] : {std::pair{1271, true}, {1272, false}, {1278, true}, {1279, true}})
    EXPECT_EQ(config_.control(id).checked, checked) << id;
  const char* labels[] = {"CFG_0 = 0x03", "CFG_1 = 0x1f", "CFG_2 = 0x1f", "CFG_3 = 0x3f", "CFG_4 = 0xff",
                          "CFG_5 = 0x07", "CFG_6 = 0xff", "CFG_7 = 0xff", "CFG_8 = 0xff", "CFG_9 = 0xff"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(config_.label(i), labels[i]);
  const char* trim_labels[] = {"CFG_1 = 0x1f", "CFG_2 = 0x1f", "CFG_3 = 0x3f", "CFG_4 = 0xff", "OSC_REG = 0x18"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(trim_.label(i), trim_labels[i]);
  const std::pair<int, const char*> trim_shown[] = {
      {1316, "不测试"}, {1317, "不测试"}, {1318, "不输出"}, {1319, "OSC_1M"}};
  for (const auto& [id, text] : trim_shown) EXPECT_EQ(Shown(trim_, id), text) << id;
  EXPECT_FALSE(std::filesystem::exists(parameters_.path())) << "loading never creates the file";
}

// The file sets CFG0, CFG5 and ADTCFG4 to 0xFF under the type 7 sections. On OSC_REG, entry 0 of
// 1316, 1317 and 1318 clears bit 4, 3 and 2 respectively, and bits 7..5 are cleared as well. 1319
// writes bits 1..0, so entry 1 gives 0x1D.
TEST_F(Zq3106Test, FieldCodesRewriteOnlyTheirBitsAndClearTheReservedOnes) {
  dir_.Write("Parameters.ini",
             "[ZQ3107CFGS]\nm_n_ZQ3106_CFG0=255\nm_n_ZQ3106_CFG5=255\n[ZQ3107ADTS]\nm_n_ZQ3106_ADTCFG4=255\n");
  struct Case {
    bool trim_page;
    int control;
    int entry;
    int byte;
    std::uint8_t value;
  };
  for (const Case& c : {
           Case{false, 1271, 0, 0, 0x01},
           Case{false, 1272, 1, 0, 0x02},
           Case{false, 1273, 17, 1, 0x11},
           Case{false, 1274, 0, 2, 0x00},
           Case{false, 1275, 63, 3, 0x3F},
           Case{false, 1276, 200, 4, 0xC8},
           Case{false, 1278, 1, 5, 0x07},
           Case{false, 1279, 0, 5, 0x05},
           Case{true, 1312, 5, 0, 0x05},
           Case{true, 1315, 128, 3, 0x80},
           Case{true, 1316, 0, 4, 0x0F},
           Case{true, 1317, 0, 4, 0x17},
           Case{true, 1318, 0, 4, 0x1B},
           Case{true, 1319, 3, 4, 0x1F},
           Case{true, 1319, 1, 4, 0x1D},
       }) {
    Zq3106ConfigPage config;
    Zq3106TrimPage trim;
    ChipPage& page = c.trim_page ? static_cast<ChipPage&>(trim) : config;
    // Both pages are loaded with type 7 so that both read the 0xFF bytes.
    config.LoadSettings(parameters_, 7);
    trim.LoadSettings(parameters_, 7);
    Choose(page, c.control, c.entry);
    EXPECT_EQ(page.byte(c.byte), c.value) << c.control << " entry " << c.entry;
  }
}

// The flash-size selection is only shown and changes none of the bytes that are written.
TEST_F(Zq3106Test, FlashSizeFollowsTheTypeAndWritesNothing) {
  config_.LoadSettings(parameters_, 5);
  const std::vector<std::uint8_t> before = config_.ConfigWriteBytes();
  config_.Select(1277, 1);
  EXPECT_EQ(config_.ConfigWriteBytes(), before);
}

// Type 5 saves into [ZQ3106CFGS]. 1275 entry 40 gives CFG3 40, and "c3" gives CFG9 195.
// ConfigWriteBytes returns only CFG0..CFG8, so CFG9 is stored and loaded back but not written.
TEST_F(Zq3106Test, SaveWritesEveryKeyInOrderAndEachTypeKeepsItsSection) {
  config_.LoadSettings(parameters_, 5);
  config_.Select(1275, 40);
  config_.SetText(1283, "c3");
  ASSERT_EQ(config_.Save(parameters_), "");
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[ZQ3106CFGS]\nm_check_ZQ3106_inf=1\nm_check_ZQ3106_main=0\nm_com_ZQ3106_adjrb=31\n"
                "m_com_ZQ3106_adjbg=31\nm_com_ZQ3106_adj32k=40\nm_com_ZQ3106_adjosc=255\nm_check_ZQ3106_led=1\n"
                "m_check_ZQ3106_eeprom=1\nm_n_ZQ3106_CFG0=3\nm_n_ZQ3106_CFG1=31\nm_n_ZQ3106_CFG2=31\n"
                "m_n_ZQ3106_CFG3=40\nm_n_ZQ3106_CFG4=255\nm_n_ZQ3106_CFG5=6\nm_n_ZQ3106_CFG6=255\n"
                "m_n_ZQ3106_CFG7=255\nm_n_ZQ3106_CFG8=255\nm_n_ZQ3106_CFG9=195\n"));

  Zq3106ConfigPage reloaded;
  reloaded.LoadSettings(parameters_, 5);
  EXPECT_EQ(Shown(reloaded, 1275), "183.009");
  EXPECT_EQ(reloaded.control(1283).text, "c3");
  EXPECT_EQ(reloaded.byte(9), 0xC3);
  EXPECT_EQ(reloaded.ConfigWriteBytes(),
            (std::vector<std::uint8_t>{0x03, 0x1F, 0x1F, 0x28, 0xFF, 0x06, 0xFF, 0xFF, 0xFF}))
      << "the write stops before ADC_B";

  // Type 7 reads the ZQ3107 section, which is absent, so CFG3 returns to 0x3F and CFG9 to 0xFF.
  reloaded.LoadSettings(parameters_, 7);
  EXPECT_EQ(reloaded.byte(3), 0x3F) << "type 7 reads ZQ3107CFGS";
  EXPECT_EQ(reloaded.byte(9), 0xFF);
}

// 1314 entry 0 writes CFG3 0, and 1319 entry 3 sets bits 1..0 of the default 0x18, which gives
// 0x1B = 27.
TEST_F(Zq3106Test, TrimSaveReachesTheConfigurationPageOfTheSameType) {
  trim_.LoadSettings(parameters_, 7);
  trim_.Select(1314, 0);
  trim_.Select(1319, 3);
  ASSERT_EQ(trim_.Save(parameters_), "");
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[ZQ3107CFGS]\nm_com_ZQ3106_adjrb=31\nm_com_ZQ3106_adjbg=31\nm_com_ZQ3106_adj32k=0\n"
                "m_com_ZQ3106_adjosc=255\nm_n_ZQ3106_CFG1=31\nm_n_ZQ3106_CFG2=31\nm_n_ZQ3106_CFG3=0\n"
                "m_n_ZQ3106_CFG4=255\n\n\n[ZQ3107ADTS]\nm_com_ZQ3106_Adtitest=1\nm_com_ZQ3106_Adtrbtest=1\n"
                "m_com_ZQ3106_Adtclken=0\nm_com_ZQ3106_Adtclksel=3\nm_n_ZQ3106_ADTCFG4=27\n"));
  EXPECT_EQ(trim_.TrimWriteBytes(), (std::vector<std::uint8_t>{0x1F, 0x1F, 0x00, 0xFF, 0x1B}));

  config_.LoadSettings(parameters_, 7);
  EXPECT_EQ(config_.byte(3), 0x00);
  EXPECT_EQ(Shown(config_, 1275), "31.5525");
  config_.LoadSettings(parameters_, 5);
  EXPECT_EQ(config_.byte(3), 0x3F) << "another type reads its own section";
}

// Before any load, OSC_REG is 0. After type 7 has loaded, types 3, 4, 6 and 8 keep the type 7
// title, byte 0 and OSC_REG 0x18, even though the file changed.
TEST_F(Zq3106Test, TrimPageHoldsNothingUntilLoadedAndUnknownTypesOnlyFormatLabels) {
  EXPECT_EQ(trim_.title(), "ZQ3106修调界面");
  EXPECT_EQ(trim_.label(4), "OSC_REG = 0x00");
  config_.LoadSettings(parameters_, 7);
  trim_.LoadSettings(parameters_, 7);
  dir_.Write("Parameters.ini", "[ZQ3107CFGS]\nm_n_ZQ3106_CFG0=0\n");
  for (const int ic_type : {3, 4, 6, 8}) {
    config_.LoadSettings(parameters_, ic_type);
    trim_.LoadSettings(parameters_, ic_type);
    EXPECT_EQ(config_.title(), "ZQ3106配置字界面") << ic_type;
    EXPECT_EQ(config_.byte(0), 0x03);
    EXPECT_EQ(trim_.label(4), "OSC_REG = 0x18");
  }
}

}  // namespace
}  // namespace workstation::chippages
