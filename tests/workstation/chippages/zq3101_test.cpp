/*
 * Checks the ZQ3101 configuration and trim pages: defaults from an absent Parameters.ini, the byte
 * each choice or hex edit produces, decoding of a production-file user byte, and the INI round
 * trip. The Rb choice rebuilds the CSD value list in place while the selected CSD index and CFG3
 * stay put. The pages share data only through the file. The configuration page saves its choices
 * and bytes to [ZQ3101CFGS], and the trim page's save changes CFG1 there and stores its own byte
 * in ZQ3101ADTS, which the configuration page sees on its next LoadSettings. ConfigWriteBytes
 * sends CFG5 ahead of CFG4.
 */
#include "workstation/chippages/families/zq3101.h"

#include <gtest/gtest.h>

#include "tests/support/native_newlines.h"
#include "tests/support/temp_dir.h"

namespace workstation::chippages {
namespace {

// Members are built in declaration order, and both pages load their defaults from the
// not-yet-existing file.
class Zq3101Test : public ::testing::Test {
 protected:
  Zq3101Test() {
    config_.LoadSettings(parameters_);
    trim_.LoadSettings(parameters_);
  }
  std::string Shown(const ChipPage& page, int id) {
    const auto& control = page.control(id);
    return control.selection < 0 ? "(none)" : control.entries[static_cast<std::size_t>(control.selection)];
  }

  test_support::TempDir dir_;
  common::ini::PrivateProfile parameters_{dir_ / "Parameters.ini"};
  Zq3101ConfigPage config_;
  Zq3101TrimPage trim_;
};

TEST_F(Zq3101Test, DefaultsWithoutParametersIni) {
  const std::pair<int, const char*> shown[] = {{1055, "2.5"},     {1056, "5K"},    {1057, "24 MHz"}, {1058, "不使能"},
                                               {1060, "1.28479"}, {1061, "570.0"}, {1062, "4716"},   {1063, "否"}};
  for (const auto& [id, text] : shown) EXPECT_EQ(Shown(config_, id), text) << id;
  const char* labels[] = {"CFG_0 = 0xea", "CFG_1 = 0xef", "CFG_2 = 0xbf", "CFG_3 = 0xf7",
                          "CFG_4 = 0x00", "CFG_5 = 0x00", "CFG_6 = 0x00"};
  // CFG_4..CFG_6 are the bytes behind the three hex edits and start at zero.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(config_.label(i), labels[i]);
  EXPECT_EQ(trim_.label(3), "OSC_REG = 0xfc");
  EXPECT_FALSE(std::filesystem::exists(parameters_.path())) << "loading never creates the file";
  EXPECT_FALSE(config_.control(1063).enabled);
}

TEST_F(Zq3101Test, FieldCodesOfTheControls) {
  struct Case {
    int control;
    int entry;
    int byte;
    std::uint8_t value;
  };
  // A fresh page per case means each expected byte is one field's code over that byte's default:
  // 0xEA for CFG0, 0xEF for CFG1, 0xBF for CFG2 and 0xF7 for CFG3. For example, entry 1 of 1055
  // puts 100 into bits 2..0 of 0xEA, giving 0xEC.
  for (const Case& c : {
           Case{1061, 18, 2, 0xAD},  // oscillator code 0x2D under the fixed bit 7
           Case{1061, 63, 2, 0x80},
           Case{1061, 64, 2, 0xFF},
           Case{1060, 21, 1, 0xEF},  // band-gap code 0x0F
           Case{1060, 0, 1, 0xFA},
           Case{1062, 8, 3, 0xFF},  // CSD code 0x1F
           Case{1062, 23, 3, 0xE0},
           Case{1056, 3, 0, 0xDA},  // 20K: bits 5..4 = 01
           Case{1055, 1, 0, 0xEC},  // pull down: bits 2..0 = 100
           Case{1057, 0, 0, 0xE2},
           Case{1058, 0, 0, 0xAA},
       }) {
    Zq3101ConfigPage page;
    page.LoadSettings(parameters_);
    page.Select(c.control, c.entry);
    EXPECT_EQ(page.byte(c.byte), c.value) << c.control << " entry " << c.entry;
  }
}

TEST_F(Zq3101Test, RbRebuildsTheCsdListAndKeepsTheCode) {
  // CSD entry 5 and the CFG3 it produces are noted before Rb changes.
  config_.Select(1062, 5);
  const std::uint8_t cfg3 = config_.byte(3);
  config_.Select(1056, 3);  // 20K
  // The list is rebuilt with the 20K values but keeps 32 entries, the same index and the same
  // CFG3. Only CFG0 changes, from 0xEA to 0xDA.
  EXPECT_EQ(config_.control(1062).entries.size(), 32U);
  EXPECT_EQ(config_.control(1062).entries.front(), "18864");
  EXPECT_EQ(config_.control(1062).entries.back(), "30348");
  EXPECT_EQ(config_.control(1062).selection, 5);
  EXPECT_EQ(config_.byte(3), cfg3);
  EXPECT_EQ(config_.label(0), "CFG_0 = 0xda");

  // Three reloads would triple the list if rebuilding appended rather than replaced.
  for (int i = 0; i < 3; ++i) config_.LoadSettings(parameters_);
  EXPECT_EQ(config_.control(1062).entries.size(), 32U) << "loading again never adds entries";
}

TEST_F(Zq3101Test, StoredRbBeyondItsListLeavesEveryCsdValueZero) {
  // Rb=9 has no entry, so nothing is selected and every CSD value is "0", while the stored CSD
  // index 4 remains selected.
  dir_.Write("Parameters.ini", "[ZQ3101CFGS]\r\nm_com_ZQ3101_Rb=9\r\nm_com_ZQ3101_Csd=4\r\n");
  config_.LoadSettings(parameters_);
  EXPECT_EQ(config_.control(1056).selection, -1);
  EXPECT_EQ(config_.control(1062).entries, std::vector<std::string>(32, "0"));
  EXPECT_EQ(config_.control(1062).selection, 4);
}

TEST_F(Zq3101Test, HexEditsParseIntoTheirBytes) {
  struct Case {
    int edit;
    const char* text;
    int byte;
    std::uint8_t value;
    const char* label;
  };
  // The cases share one page. The first two both write CFG4, so "zz" brings it back to 0, and
  // "123" keeps only its low byte, 0x23.
  for (const Case& c : {Case{1064, "1F", 4, 0x1F, "CFG_4 = 0x1f"}, Case{1064, "zz", 4, 0x00, "CFG_4 = 0x00"},
                        Case{1065, "123", 5, 0x23, "CFG_5 = 0x23"}, Case{1066, "ab", 6, 0xAB, "CFG_6 = 0xab"}}) {
    config_.SetText(c.edit, c.text);
    EXPECT_EQ(config_.byte(c.byte), c.value) << c.text;
    EXPECT_EQ(config_.label(c.byte), c.label);
  }
}

TEST_F(Zq3101Test, ProductionFileUserByteSetsTheChoices) {
  struct Case {
    std::uint8_t cfg0;
    const char* reset;
    const char* rb;
    const char* mcu;
    const char* adc;
  };
  // Each user byte becomes byte 0 and re-decodes all four choices. In 0x0B the reset bits 2..0 are
  // 011, which match no entry, so nothing is selected.
  for (const Case& c :
       {Case{0x0A, "2.5", "15K", "24 MHz", "使能"}, Case{0x62, "2.5", "5K", "12 MHz", "不使能"},
        Case{0x0C, "pull down", "15K", "24 MHz", "使能"}, Case{0x0B, "(none)", "15K", "24 MHz", "使能"}}) {
    config_.ApplyFileConfig(c.cfg0);
    EXPECT_EQ(config_.byte(0), c.cfg0);
    EXPECT_EQ(Shown(config_, 1055), c.reset) << std::hex << int(c.cfg0);
    EXPECT_EQ(Shown(config_, 1056), c.rb);
    EXPECT_EQ(Shown(config_, 1057), c.mcu);
    EXPECT_EQ(Shown(config_, 1058), c.adc);
  }
  config_.Select(1055, 1);
  const std::uint8_t written = config_.byte(0);
  config_.ApplyFileConfig(written);
  EXPECT_EQ(Shown(config_, 1055), "pull down") << "handler and file decoding agree on the code";
}

TEST_F(Zq3101Test, SaveWritesEveryKeyInOrder) {
  // Entry 18 of the oscillator list gives CFG2 the value 173, 0xAD, and the reload must reproduce
  // both that byte and the selection.
  config_.Select(1061, 18);
  ASSERT_EQ(config_.Save(parameters_), "");
  // The text is compared exactly: the choice codes come first, then the seven raw bytes.
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[ZQ3101CFGS]\nm_com_ZQ3101_Reset=0\nm_com_ZQ3101_Rb=0\nm_com_ZQ3101_Mcu=1\nm_com_ZQ3101_Adc=1\n"
                "m_com_ZQ3101_Bg=21\nm_com_ZQ3101_Osc=18\nm_com_ZQ3101_Csd=0\nm_com_ZQ3101_TestRb=1\n"
                "m_n_ZQ3101_CFG0=234\nm_n_ZQ3101_CFG1=239\nm_n_ZQ3101_CFG2=173\nm_n_ZQ3101_CFG3=247\n"
                "m_n_ZQ3101_CFG4=0\nm_n_ZQ3101_CFG5=0\nm_n_ZQ3101_CFG6=0\n"));
  Zq3101ConfigPage reloaded;
  reloaded.LoadSettings(parameters_);
  EXPECT_EQ(reloaded.control(1061).selection, 18);
  EXPECT_EQ(reloaded.byte(2), 0xAD);
}

TEST_F(Zq3101Test, TrimResultsReachTheConfigurationPageThroughTheFile) {
  // Entry 1 of Rb turns CFG0 from 0xEA into 0xFA, and it is saved before the trim page loads the
  // file.
  config_.Select(1056, 1);
  ASSERT_EQ(config_.Save(parameters_), "");
  trim_.LoadSettings(parameters_);
  trim_.Select(1142, 0);  // band-gap code 0x1A
  trim_.Select(1146, 1);  // test clock out
  ASSERT_EQ(trim_.Save(parameters_), "");

  // Reloading brings the trim page's band-gap code into CFG1 as entry 0, while CFG0 keeps the Rb
  // choice.
  config_.LoadSettings(parameters_);
  EXPECT_EQ(config_.byte(1), 0xFA);
  EXPECT_EQ(config_.control(1060).selection, 0);
  EXPECT_EQ(config_.control(1056).selection, 1) << "the trim page leaves the user byte's choices alone";
  EXPECT_EQ(config_.byte(0), 0xFA);
  // The trim page's fourth byte, labelled OSC_REG with a default of 0xFC, is stored in ZQ3101ADTS,
  // and the test-clock choice raises it to 0xFE.
  EXPECT_EQ(parameters_.ReadInt("ZQ3101ADTS", "m_n_ZQ3101_AdtCFG3", -1), 0xFE);
  EXPECT_EQ(trim_.TrimWriteBytes(), (std::vector<std::uint8_t>{0xFA, 0xBF, 0xF7, 0xFE}));
}

TEST_F(Zq3101Test, ChipOrderSwapsTheAdcBytes) {
  // The edits fill CFG4, CFG5 and CFG6 with 0x11, 0x22 and 0x33. The write order then puts CFG5
  // before CFG4 and adds no complement bytes.
  config_.SetText(1064, "11");
  config_.SetText(1065, "22");
  config_.SetText(1066, "33");
  EXPECT_EQ(config_.ConfigWriteBytes(), (std::vector<std::uint8_t>{0xEA, 0xEF, 0xBF, 0xF7, 0x22, 0x11, 0x33}));
}

TEST_F(Zq3101Test, TrimFieldsAndChoicesAreShownAndLockedOnDemand) {
  // Hiding the trim fields keeps the user choices visible and removes the save button.
  // EnableChoices(false) later locks only the choices, not the trim fields.
  config_.ShowTrimFields(false);
  EXPECT_TRUE(config_.control(1055).visible);
  EXPECT_FALSE(config_.control(1060).visible);
  EXPECT_FALSE(config_.save_button_visible());
  config_.ShowTrimFields(true);
  EXPECT_TRUE(config_.control(1066).visible);
  config_.EnableChoices(false);
  EXPECT_FALSE(config_.control(1058).enabled);
  EXPECT_TRUE(config_.control(1060).enabled);
}

}  // namespace
}  // namespace workstation::chippages
