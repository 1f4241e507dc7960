/*
 * Tests for the ZQ3120 configuration page (CFG0..CFG2) and trim page (CFG0, CFG1, OSC_REG), both
 * loaded from Parameters.ini by the fixture. Several fields span or share bits: the oscillator
 * code is split across CFG0 and CFG1 bit 6, and the PLL clock writes CFG1 bits 6..5. A lock box
 * (1053) enables or disables the CFG0/CFG1 choices and is stored only by Save. The trim page saves
 * CFG0 and CFG1 but not CFG2, so the two pages meet through the file without clobbering each
 * other's bytes.
 */
#include "workstation/chippages/families/zq3120.h"

#include <gtest/gtest.h>

#include "tests/support/native_newlines.h"
#include "tests/support/temp_dir.h"

namespace workstation::chippages {
namespace {

using Bytes = std::vector<std::uint8_t>;

class Zq3120Test : public ::testing::Test {
 protected:
  // Both pages load from a file that does not exist yet, which gives the defaults 0f 87 07 and 0f
  // 87 00.
  Zq3120Test() {
    config_.LoadSettings(parameters_);
    trim_.LoadSettings(parameters_);
  }
  static std::string Shown(const ChipPage& page, int id) {
    const auto& control = page.control(id);
    return control.selection < 0 ? "(none)" : control.entries[static_cast<std::size_t>(control.selection)];
  }
  static Bytes AllBytes(const ChipPage& page) { return {page.bytes().begin(), page.bytes().end()}; }

  test_support::TempDir dir_;
  common::ini::PrivateProfile parameters_{dir_ / "Parameters.ini"};
  Zq3120ConfigPage config_;
  Zq3120TrimPage trim_;
};

// kUserBoxes lists the controls that the lock disables. The CFG2 boxes stay enabled whatever the
// lock says.
constexpr int kUserBoxes[] = {1030, 1031, 1034, 1035, 1036, 1037};
constexpr int kCfg2Boxes[] = {1044, 1045, 1046, 1047};

TEST_F(Zq3120Test, DefaultsWithoutParametersIni) {
  const std::pair<int, const char*> config_shown[] = {
      {1030, "2.496 V"}, {1031, "501.4 KHz"}, {1034, "关"},      {1035, "关"}, {1036, "0"},
      {1037, "12 MHz"},  {1044, "关"},        {1045, "f/2 MHz"}, {1046, "关"}, {1047, "f/1 MHz"}};
  for (const auto& [id, text] : config_shown) EXPECT_EQ(Shown(config_, id), text) << id;
  EXPECT_TRUE(config_.KeepsChipWords());
  EXPECT_EQ(config_.label(0), "CFG_0 = 0x0f");
  EXPECT_EQ(config_.label(1), "CFG_1 = 0x87");
  EXPECT_EQ(config_.label(2), "CFG_2 = 0x07");

  const std::pair<int, const char*> trim_shown[] = {
      {1128, "2.496 V"}, {1129, "501.4 KHz"}, {1130, "关"},       {1131, "0"},       {1132, "关"},
      {1133, "12 MHz"},  {1134, "内部时钟"},  {1135, "内部时钟"}, {1136, "CSD_CLK"}, {1137, "PWM_CLK"}};
  for (const auto& [id, text] : trim_shown) EXPECT_EQ(Shown(trim_, id), text) << id;
  EXPECT_EQ(trim_.label(0), "CFG_0 = 0x0f");
  EXPECT_EQ(trim_.label(1), "CFG_1 = 0x87");
  EXPECT_EQ(trim_.label(2), "OSC_REG = 0x00");
  EXPECT_FALSE(std::filesystem::exists(parameters_.path())) << "loading never creates the file";
}

// 1030 writes entry XOR 3 into the low nibble of CFG0: entry 15 gives 0xC. 1031 writes code =
// entry XOR 0x11. Entry 15 gives 0x1E, whose low four bits go to CFG0 bits 7..4 (0xEF) and whose
// bit 4 goes to CFG1 bit 6 (0xC7). Entry 16 gives 0x01, so CFG0 is 0x1F and bit 6 is clear. 1036
// writes CFG1 bits 4..3, 1037 bits 6..5 and 1047 CFG2 bits 7..5.
TEST_F(Zq3120Test, FieldCodesOfTheConfigurationPage) {
  struct Case {
    int control;
    int entry;
    Bytes bytes;  // CFG0..CFG2 from the defaults 0f 87 07
  };
  for (const Case& c : {
           Case{1030, 0, {0x03, 0x87, 0x07}},  // voltage code i XOR 3
           Case{1030, 15, {0x0C, 0x87, 0x07}},
           Case{1031, 0, {0x1F, 0xC7, 0x07}},  // oscillator code 0x11 split over CFG0 7..4 and CFG1 6
           Case{1031, 15, {0xEF, 0xC7, 0x07}},
           Case{1031, 16, {0x1F, 0x87, 0x07}},
           Case{1031, 17, {0x0F, 0x87, 0x07}},
           Case{1034, 0, {0x0F, 0x86, 0x07}},
           Case{1035, 0, {0x0F, 0x85, 0x07}},
           Case{1036, 1, {0x0F, 0x97, 0x07}},  // "6" → 10
           Case{1036, 2, {0x0F, 0x8F, 0x07}},  // "9" → 01
           Case{1036, 3, {0x0F, 0x9F, 0x07}},
           Case{1037, 1, {0x0F, 0xA7, 0x07}},
           Case{1037, 2, {0x0F, 0xC7, 0x07}},
           Case{1037, 3, {0x0F, 0xE7, 0x07}},
           Case{1044, 0, {0x0F, 0x87, 0x06}},
           Case{1045, 5, {0x0F, 0x87, 0x17}},
           Case{1046, 0, {0x0F, 0x87, 0x05}},
           Case{1047, 7, {0x0F, 0x87, 0xE7}},
       }) {
    Zq3120ConfigPage page;
    page.LoadSettings(parameters_);
    page.Select(c.control, c.entry);
    EXPECT_EQ(AllBytes(page), c.bytes) << c.control << " entry " << c.entry;
  }
}

// The four clock combos own OSC_REG bits 3, 2, 0 and 1. TrimWriteBytes equals all three page
// bytes.
TEST_F(Zq3120Test, FieldCodesOfTheTrimPage) {
  struct Case {
    int control;
    int entry;
    Bytes bytes;  // CFG0, CFG1, OSC_REG from the defaults 0f 87 00
  };
  for (const Case& c : {
           Case{1128, 15, {0x0C, 0x87, 0x00}},
           Case{1129, 0, {0x1F, 0xC7, 0x00}},
           Case{1130, 0, {0x0F, 0x86, 0x00}},
           Case{1131, 1, {0x0F, 0x97, 0x00}},
           Case{1132, 0, {0x0F, 0x85, 0x00}},
           Case{1133, 3, {0x0F, 0xE7, 0x00}},
           Case{1134, 1, {0x0F, 0x87, 0x08}},
           Case{1135, 1, {0x0F, 0x87, 0x04}},
           Case{1136, 1, {0x0F, 0x87, 0x01}},
           Case{1137, 1, {0x0F, 0x87, 0x02}},
       }) {
    Zq3120TrimPage page;
    page.LoadSettings(parameters_);
    page.Select(c.control, c.entry);
    EXPECT_EQ(AllBytes(page), c.bytes) << c.control << " entry " << c.entry;
    EXPECT_EQ(page.TrimWriteBytes(), c.bytes);
  }
}

// 12 MHz clears only bit 5 and 16 MHz sets only bit 5, so both leave bit 6 to the oscillator. 24
// MHz writes 10 and 32 MHz writes 11, so they overwrite the oscillator's bit.
TEST_F(Zq3120Test, OscillatorAndPllClockShareCfg1Bit6) {
  config_.Select(1031, 0);  // sets bit 6
  config_.Select(1037, 0);  // 12 MHz
  EXPECT_EQ(config_.byte(1) & 0x60, 0x40) << "12 MHz leaves bit 6 to the oscillator";
  config_.Select(1037, 1);  // 16 MHz
  EXPECT_EQ(config_.byte(1) & 0x60, 0x60);
  config_.Select(1031, 17);  // clears bit 6 again
  EXPECT_EQ(config_.byte(1) & 0x60, 0x20);
  config_.Select(1037, 2);  // 24 MHz claims bit 6
  EXPECT_EQ(config_.byte(1) & 0x60, 0x40);
  EXPECT_EQ(config_.label(1), "CFG_1 = 0xc7");
}

// ShowTrimFields(true) applies the lock, which is on by default, so the user boxes start disabled.
// Toggling 1053 only enables or disables them.
TEST_F(Zq3120Test, LockFreezesTheCfg0AndCfg1Choices) {
  config_.ShowTrimFields(true);
  for (const int id : kUserBoxes) EXPECT_FALSE(config_.control(id).enabled) << id;
  for (const int id : kCfg2Boxes) EXPECT_TRUE(config_.control(id).enabled) << id;

  const Bytes before = AllBytes(config_);
  const std::string label = config_.label(1);
  config_.Check(1053, false);
  for (const int id : kUserBoxes) EXPECT_TRUE(config_.control(id).enabled) << id;
  EXPECT_EQ(AllBytes(config_), before) << "the lock changes no byte";
  EXPECT_EQ(config_.label(1), label);
  EXPECT_FALSE(std::filesystem::exists(parameters_.path())) << "the lock is saved only by the save button";

  config_.Check(1053, true);
  for (const int id : kUserBoxes) EXPECT_FALSE(config_.control(id).enabled) << id;

  // A lock of 0 stored in the file both enables the boxes and turns off KeepsChipWords.
  dir_.Write("Parameters.ini", "[ZQ3120CFGS]\r\nm_check_lock=0\r\n");
  config_.LoadSettings(parameters_);
  EXPECT_FALSE(config_.KeepsChipWords());
  for (const int id : kUserBoxes) EXPECT_TRUE(config_.control(id).enabled) << id;
}

// Only 1030 and 1031 stay visible while the trim fields are hidden. The lock box and the save
// button appear together with them.
TEST_F(Zq3120Test, TrimFieldsStayHiddenUntilShown) {
  config_.ShowTrimFields(false);
  EXPECT_TRUE(config_.control(1030).visible);
  EXPECT_TRUE(config_.control(1031).visible);
  for (const int id : {1034, 1035, 1036, 1037, 1044, 1045, 1046, 1047, 1053})
    EXPECT_FALSE(config_.control(id).visible) << id;
  EXPECT_FALSE(config_.save_button_visible());
  config_.ShowTrimFields(true);
  EXPECT_TRUE(config_.control(1053).visible);
  EXPECT_TRUE(config_.save_button_visible());
}

// The lock is saved as 0. 1030 entry 0 gives CFG0 0 XOR 3 = 3, and 1047 entry 2 puts 010 into bits
// 7..5 of CFG2, giving 0x47 = 71. ConfigStageBytes({}) then returns CFG0..CFG2 as loaded.
TEST_F(Zq3120Test, ConfigurationSaveWritesEveryKeyInOrder) {
  config_.Check(1053, false);
  config_.Select(1030, 0);
  config_.Select(1047, 2);
  ASSERT_EQ(config_.Save(parameters_), "");
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[ZQ3120CFGS]\nm_com_vddctrl=0\nm_com_osc=14\nm_com_rprotect0=1\nm_com_mod=0\nm_com_wprotect=1\n"
                "m_com_div=0\nm_com_rprotect1=1\nm_com_csd=1\nm_com_rstdt=1\nm_com_mcu=2\nm_check_lock=0\n"
                "m_n_ZQ3120_CFG0=3\nm_n_ZQ3120_CFG1=135\nm_n_ZQ3120_CFG2=71\n"));

  Zq3120ConfigPage reloaded;
  reloaded.LoadSettings(parameters_);
  EXPECT_EQ(reloaded.control(1030).selection, 0);
  EXPECT_EQ(reloaded.control(1047).selection, 2);
  EXPECT_FALSE(reloaded.KeepsChipWords());
  EXPECT_EQ(reloaded.ConfigStageBytes({}), (Bytes{0x03, 0x87, 0x47}));
}

// The trim page writes the six combos it shares with the configuration page, plus CFG0 and CFG1,
// into ZQ3120CFGS, and its clock choices plus OSC_REG (AdtCFG2) into ZQ3120ADTS. 1133 entry 3 is
// div=3, which gives CFG1 0xE7 = 231.
TEST_F(Zq3120Test, TrimSaveWritesItsKeysIntoBothSections) {
  trim_.Select(1128, 0);
  trim_.Select(1133, 3);
  trim_.Select(1136, 1);
  ASSERT_EQ(trim_.Save(parameters_), "");
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[ZQ3120CFGS]\nm_com_vddctrl=0\nm_com_osc=14\nm_com_rprotect0=1\nm_com_mod=0\nm_com_wprotect=1\n"
                "m_com_div=3\nm_n_ZQ3120_CFG0=3\nm_n_ZQ3120_CFG1=231\n\n\n"
                "[ZQ3120ADTS]\nm_com_ZQ3120_AdtPll=0\nm_com_ZQ3120_AdtOsc1=0\nm_com_ZQ3120_AdtClk=1\n"
                "m_com_ZQ3120_AdtPwm=0\nm_n_ZQ3120_AdtCFG2=1\n"));

  Zq3120TrimPage reloaded;
  reloaded.LoadSettings(parameters_);
  EXPECT_EQ(reloaded.TrimWriteBytes(), (Bytes{0x03, 0xE7, 0x01}));
  EXPECT_EQ(reloaded.control(1136).selection, 1);
}

// The trim save has no CFG2 key, so CFG2 0x05 from the configuration save survives. The lock saved
// earlier also stays on.
TEST_F(Zq3120Test, TrimResultsReachTheConfigurationPageAndLeaveCfg2Alone) {
  config_.Select(1046, 0);  // CFG2 0x05
  ASSERT_EQ(config_.Save(parameters_), "");

  trim_.LoadSettings(parameters_);
  trim_.Select(1128, 0);
  trim_.Select(1133, 3);
  ASSERT_EQ(trim_.Save(parameters_), "");

  config_.LoadSettings(parameters_);
  EXPECT_EQ(config_.ConfigStageBytes({}), (Bytes{0x03, 0xE7, 0x05}));
  EXPECT_EQ(Shown(config_, 1030), "2.240 V");
  EXPECT_EQ(Shown(config_, 1037), "32 MHz");
  EXPECT_EQ(Shown(config_, 1046), "开");
  EXPECT_TRUE(config_.KeepsChipWords());
}

}  // namespace
}  // namespace workstation::chippages
