/*
 * Checks the MCU02 family's configuration and trim pages for chip types 10 to 12, which read and
 * write the same [MCU02CFGS] keys whatever the type, while titles change with it. The fixture
 * loads both pages for type 11 from a missing Parameters.ini; tests cover the default bytes, how
 * each list, box and hex edit sets its CFG bits, the key order of a save, the trim save reaching
 * the configuration page except for the password, and applying bytes read back from a chip.
 */
#include "workstation/chippages/families/mcu02.h"

#include <gtest/gtest.h>

#include "tests/support/native_newlines.h"
#include "tests/support/temp_dir.h"

namespace workstation::chippages {
namespace {

// "(none)" when the selection is negative, as for a byte value that matches no entry.
std::string Shown(const ChipPage& page, int id) {
  const auto& control = page.control(id);
  return control.selection < 0 ? "(none)" : control.entries[static_cast<std::size_t>(control.selection)];
}

class Mcu02Test : public ::testing::Test {
 protected:
  // Loads both pages for type 11 before each test; tests that rewrite the ini call LoadSettings
  // again to see it.
  Mcu02Test() {
    config_.LoadSettings(parameters_, 11);
    trim_.LoadSettings(parameters_, 11);
  }
  test_support::TempDir dir_;
  common::ini::PrivateProfile parameters_{dir_ / "Parameters.ini"};
  Mcu02ConfigPage config_;
  Mcu02TrimPage trim_;
};

TEST_F(Mcu02Test, DefaultsWithoutParametersIniAreWhatTheChipIsSent) {
  // Eleven configuration words, each followed by its complement (127 then 128, 13 then 242), give
  // 22 bytes.
  EXPECT_EQ(config_.ConfigWriteBytes(),
            (std::vector<std::uint8_t>{127, 128, 127, 128, 255, 0,   13, 242, 78,  177, 255,
                                       0,   255, 0,   255, 0,   255, 0,  100, 155, 239, 16}));
  // The second step is CFG0 and the hex-edit bytes 10 and 11, all 0xFF by default, as the
  // read-back test shows.
  EXPECT_EQ(config_.ConfigSecondStepBytes(), (std::vector<std::uint8_t>{255, 255, 255}));
  EXPECT_EQ(config_.ProductionFileByte(), 255);
  EXPECT_EQ(trim_.TrimWriteBytes(), (std::vector<std::uint8_t>{127, 127, 255, 13, 78, 63, 31, 24, 100, 255, 255}));
  EXPECT_FALSE(std::filesystem::exists(parameters_.path()));

  // "(none)" marks boxes whose default byte matches none of their entries.
  const std::pair<int, const char*> shown[] = {{1430, "7"},      {1431, "(none)"}, {1437, "32.569"},     {1525, "5V"},
                                               {1440, "(none)"}, {1445, "1.557"},  {1450, "1.513"},      {1451, "1uA"},
                                               {1453, "(none)"}, {1454, "(none)"}, {1460, "1.81~4.193"}, {1467, "32"},
                                               {1505, "1.464"},  {1506, "1.444"},  {1512, "1.2"}};
  for (const auto& [id, text] : shown) EXPECT_EQ(Shown(config_, id), text) << id;
  for (const int id : {1423, 1424, 1425, 1442, 1456, 1466}) EXPECT_TRUE(config_.control(id).checked) << id;
  EXPECT_FALSE(config_.control(1452).checked);
  EXPECT_EQ(config_.control(1362).text, "ff");
  EXPECT_EQ(config_.control(1514).text, "ff");
  // CFG_11's label has two blanks before "0x".
  EXPECT_EQ(config_.label(11), "CFG_11 =  0xff");
  EXPECT_EQ(config_.title(), "ZQ4904配置字界面");
  EXPECT_EQ(trim_.title(), "ZQ4904修调界面");
  EXPECT_EQ(trim_.label(7), "CFG_OSCREG = 0x18");
  EXPECT_EQ(Shown(trim_, 1505), "工作");
  EXPECT_EQ(Shown(trim_, 1442), "VCC");
}

TEST_F(Mcu02Test, FieldCodesOfTheControls) {
  struct Case {
    int control;
    int entry;
    int byte;
    std::uint8_t value;
  };
  for (const Case& c : {
           Case{1430, 2, 1, 0x2F},  // LDO into bits 6..4, bit 7 kept
           Case{1431, 0, 1, 0x70},
           Case{1437, 0, 2, 0x40},
           Case{1525, 0, 2, 0x3F},
           Case{1440, 1, 3, 0x03},
           Case{1450, 0, 5, 0x06},
           Case{1451, 0, 5, 0x48},
           Case{1453, 40, 6, 40},
           Case{1460, 0, 8, 0xF3},
           Case{1468, 2, 9, 0xFE},
           Case{1505, 17, 12, 0x14},  // only the low four bits of the index reach bits 7..4
           Case{1506, 17, 12, 0x71},  // the whole index: bit 4 set as well
           Case{1512, 0, 13, 0xE0},
       }) {
    // Each case uses a fresh page loaded for type 10; the fixture never saved, so it starts from
    // the defaults.
    Mcu02ConfigPage page;
    page.LoadSettings(parameters_, 10);
    page.Select(c.control, c.entry);
    EXPECT_EQ(page.byte(c.byte), c.value) << c.control << " entry " << c.entry;
  }
  // Unchecking 1423 clears bit 1 of CFG0 (0xFF to 0xFD); checking 1452 sets bit 0 of CFG5 (78 =
  // 0x4E to 0x4F).
  config_.Check(1423, false);
  EXPECT_EQ(config_.byte(0), 0xFD);
  config_.Check(1452, true);
  EXPECT_EQ(config_.byte(5), 0x4F);
}

TEST_F(Mcu02Test, HexEditsStoreTheirBytes) {
  struct Case {
    int edit;
    const char* text;
    int byte;
    std::uint8_t value;
    const char* label;
  };
  // The cases run in turn on the fixture's page: 1514 keeps only the low five bits of its hex
  // value (0x3F to 0x1F, 0x20 to 0x00), 1362 takes all eight, and text that is not hex gives 0.
  for (const Case& c : {Case{1514, "3F", 11, 0x1F, "CFG_11 = 0x1f"}, Case{1514, "20", 11, 0x00, "CFG_11 = 0x00"},
                        Case{1362, "a5", 10, 0xA5, "CFG_10 = 0xa5"}, Case{1362, "zz", 10, 0x00, "CFG_10 = 0x00"}}) {
    config_.SetText(c.edit, c.text);
    EXPECT_EQ(config_.byte(c.byte), c.value) << c.text;
    EXPECT_EQ(config_.label(c.byte), c.label);
  }
  // On the trim page the same edit id feeds the last trim write byte.
  trim_.SetText(1362, "5a");
  EXPECT_EQ(trim_.TrimWriteBytes().back(), 0x5A);
}

TEST_F(Mcu02Test, ConfigurationSaveWritesEveryKeyInOrder) {
  config_.Select(1453, 40);
  // The save lists every key, with -1 for boxes that show no entry (BORVTH, OSC1M) and CFG6 40
  // from the selection.
  ASSERT_EQ(config_.Save(parameters_), "");
  EXPECT_EQ(
      test_support::ReadFile(parameters_.path()),
      test_support::NativeNewlines(
          "[MCU02CFGS]\nm_check_MCU02_inf=1\nm_check_MCU02_wdt=1\nm_check_MCU02_mcuClk=1\nm_n_MCU02_ADT_CFG0=255\n"
          "m_n_MCU02_ADJLDO=7\nm_n_MCU02_ADT_BORVTH=-1\nm_n_MCU02_ADT_CFG1=127\n"
          "m_n_OSC32K_VOL_SEL_MCU02=1\nm_n_OSC32K_MCU02=63\nm_n_MCU02_ADT_CFG2=127\n"
          "m_n_MCU02_ADT_OSC1M=-1\nm_n_MCU02_ADT_OSC1M_PO=1\nm_n_MCU02_ADT_CFG3=255\n"
          "m_n_MCU02_ADT_VD15H=13\nm_n_MCU02_ADT_CFG4=13\n"
          "m_n_MCU02_ADT_VD15L=9\nm_n_mcu02_ADT_LDO_DRIVE=3\nm_n_MCU02_ADT_PD_CP=0\nm_n_MCU02_ADT_CFG5=78\n"
          "m_n_MCU02_ADT_CFG6=40\nm_n_MCU02_ADT_CFG7=255\n"
          "m_CSD_EN_MCU02=1\nm_CSD_SEL_MCU02=1\nm_CSD_PRS_MCU02=1\nm_VTH_SEL_MCU02=3\nm_EEPROM_EN_MCU02=1\n"
          "m_CHIP_MODE_MCU02=1\nm_n_MCU02_ADT_CFG8=255\n"
          "m_LED_MATRIX_EN_MCU02=1\nm_LED_POINT_EN_MCU02=1\nm_LCD_EN_MCU02=1\nm_RFID_EN_MCU02=1\n"
          "m_FLS_SEL_MCU02=1\nm_SRAM_SEL_MCU02=1\nm_n_MCU02_ADT_CFG9=255\n"
          "m_main_password=255\nm_eeprom_sel=255\n"
          "m_VD15_H_S_MCU02=6\nm_VD15_L_S_MCU02=4\nm_n_MCU02_ADT_CFG12=100\n"
          "m_BOR_VREF_SEL_MCU02=1\nm_CHIP_MODE2_MCU02=1\nm_VREF_LP_I_MCU02=2\nm_VREF_LP_MCU02=15\n"
          "m_n_MCU02_ADT_CFG13=239\n"));
  Mcu02ConfigPage reloaded;
  // Reloading as type 12 reads the same keys, so selection and bytes match while the title is type
  // 12's.
  reloaded.LoadSettings(parameters_, 12);
  EXPECT_EQ(reloaded.control(1453).selection, 40);
  EXPECT_EQ(reloaded.ConfigWriteBytes(), config_.ConfigWriteBytes());
  EXPECT_EQ(reloaded.title(), "ZQ4903/4803配置字界面");
}

TEST_F(Mcu02Test, TrimSaveReachesTheConfigurationPageButNotItsPassword) {
  trim_.Select(1503, 2);  // LDO
  trim_.Select(1504, 5);  // BOR_VTH
  trim_.Select(1505, 1);  // PD_CP off, VCC out
  trim_.Select(1493, 1);  // BG_LP test
  trim_.SetText(1362, "12");
  // The trim save writes its own subset: no check boxes or CFG8 and CFG9 keys, but OSC_REG and the
  // password register, 18 from the hex text "12".
  ASSERT_EQ(trim_.Save(parameters_), "");
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[MCU02CFGS]\nm_n_MCU02_ADJLDO=2\nm_n_MCU02_ADT_BORVTH=5\nm_n_MCU02_ADT_CFG1=37\n"
                "m_n_OSC32K_VOL_SEL_MCU02=1\nm_n_OSC32K_MCU02=63\nm_n_MCU02_ADT_CFG2=127\n"
                "m_n_MCU02_ADT_OSC1M=-1\nm_n_MCU02_ADT_OSC1M_PO=1\nm_n_MCU02_ADT_CFG3=255\n"
                "m_n_MCU02_ADT_VD15H=13\nm_n_MCU02_ADT_CFG4=13\n"
                "m_n_MCU02_ADT_VD15L=9\nm_n_mcu02_ADT_LDO_DRIVE=3\nm_n_MCU02_ADT_PD_CP=1\nm_n_MCU02_ADT_CFG5=79\n"
                "m_n_MCU02_ADT_CFG6=63\nm_n_MCU02_ADT_CFG7=31\nm_MCU02_ADT_OSC_REG=152\n"
                "m_VD15_H_S_MCU02=6\nm_VD15_L_S_MCU02=4\nm_n_MCU02_ADT_CFG12=100\n"
                "m_BOR_VREF_SEL_MCU02=1\nm_CHIP_MODE2_MCU02=1\nm_VREF_LP_I_MCU02=2\nm_VREF_LP_MCU02=15\n"
                "m_n_MCU02_ADT_CFG13=255\nm_n_MCU02_PASSWORD_REG=18\n"));

  config_.LoadSettings(parameters_, 11);
  // CFG1 0x25 is LDO 2 in bits 6..4 with BOR_VTH 5 below it.
  EXPECT_EQ(config_.byte(1), 0x25);
  EXPECT_EQ(Shown(config_, 1431), "2.574");
  EXPECT_TRUE(config_.control(1452).checked) << "the trim page's VCC entry is the checked PD_CP box";
  EXPECT_EQ(Shown(config_, 1453), "127.8") << "CFG6 63 selects its entry by value";
  // CFG10 stays 0xFF: the configuration page reads m_main_password, not the PASSWORD_REG key the
  // trim page wrote.
  EXPECT_EQ(config_.byte(10), 0xFF);

  Mcu02TrimPage again;
  // Loaded as type 10 the trim page reads the same keys, so the test entry and password text come
  // back.
  again.LoadSettings(parameters_, 10);
  EXPECT_EQ(again.title(), "ZQ4905/4805修调界面");
  EXPECT_EQ(Shown(again, 1493), "测试");
  EXPECT_EQ(again.control(1362).text, "12");
}

TEST_F(Mcu02Test, TrimPageBuildsCfg1FromItsFieldsNotFromTheByteKey) {
  // The CFG1 key disagrees with its fields: 99 against LDO 1 and BOR_VTH 2.
  dir_.Write("Parameters.ini", "[MCU02CFGS]\nm_n_MCU02_ADJLDO=1\nm_n_MCU02_ADT_BORVTH=2\nm_n_MCU02_ADT_CFG1=99\n");
  trim_.LoadSettings(parameters_, 11);
  // The trim page builds 0x12 from the two fields, while the configuration page takes 99 from the
  // CFG1 key.
  EXPECT_EQ(trim_.byte(0), 0x12);
  config_.LoadSettings(parameters_, 11);
  EXPECT_EQ(config_.byte(1), 99);
}

// Each stored index goes into its own field; one the list does not hold
// (BOR_VTH's default 15, or the -1 a save stores for an empty box) keeps the
// bits it stands for there.
TEST_F(Mcu02Test, TrimPageCfg1PutsEachStoredIndexIntoItsField) {
  struct Case {
    int ldo;
    int bor_vth;
    std::uint8_t cfg1;
  };
  // BOR_VTH 15, not a list entry, still lands as 0xF in the low bits, and LDO -1 fills only bits
  // 6..4, giving 0x73 with bit 7 clear.
  for (const Case& c : {Case{7, 15, 0x7F}, Case{7, -1, 0x7F}, Case{2, -1, 0x2F}, Case{-1, 3, 0x73}, Case{1, 2, 0x12}}) {
    dir_.Write("Parameters.ini", "[MCU02CFGS]\nm_n_MCU02_ADJLDO=" + std::to_string(c.ldo) +
                                     "\nm_n_MCU02_ADT_BORVTH=" + std::to_string(c.bor_vth) + "\n");
    trim_.LoadSettings(parameters_, 11);
    EXPECT_EQ(trim_.byte(0), c.cfg1) << c.ldo << ", " << c.bor_vth;
  }
}

TEST_F(Mcu02Test, SavingAndReloadingKeepsTheBytesSent) {
  // The default trim write; the round trip must give it back though BOR_VTH is saved as -1.
  const std::vector<std::uint8_t> trim_write = {127, 127, 255, 13, 78, 63, 31, 24, 100, 255, 255};
  ASSERT_EQ(trim_.TrimWriteBytes(), trim_write);
  ASSERT_EQ(trim_.Save(parameters_), "");
  ASSERT_EQ(parameters_.ReadInt("MCU02CFGS", "m_n_MCU02_ADT_BORVTH", 0), -1) << "the box showed no entry";
  trim_.LoadSettings(parameters_, 11);
  EXPECT_EQ(trim_.TrimWriteBytes(), trim_write);
  EXPECT_EQ(Shown(trim_, 1503), "7");

  ASSERT_EQ(trim_.Save(parameters_), "");
  config_.LoadSettings(parameters_, 11);
  // The configuration page takes CFG1 0x7F as built from those fields.
  EXPECT_EQ(config_.byte(1), 0x7F) << "the trim result reaches the configuration write";
  // Saving the configuration then rewrites keys the trim page reads, and the trim bytes still
  // hold.
  ASSERT_EQ(config_.Save(parameters_), "");
  trim_.LoadSettings(parameters_, 11);
  EXPECT_EQ(trim_.TrimWriteBytes(), trim_write);
}

TEST_F(Mcu02Test, ReadBackConfigurationShowsEveryChoiceItEncodes) {
  // Fourteen read-back bytes, zero except CFG0, CFG5, CFG8, CFG10, CFG11 and CFG12.
  std::array<std::uint8_t, 14> read{};
  read[0] = 0x02;
  read[5] = 0x4E;
  read[8] = 0x84;
  read[10] = 0x3C;
  read[11] = 0x07;
  read[12] = 0x11;
  config_.ApplyReadConfig(10, read);
  // Applying the read bytes for type 10 also switches the title to one for type 10.
  EXPECT_EQ(config_.title(), "ZQ4905/4805 CONFIGS");
  EXPECT_EQ(Shown(config_, 1450), "1.513");
  EXPECT_EQ(Shown(config_, 1451), "1uA");
  EXPECT_FALSE(config_.control(1452).checked);
  // CFG0 0x02 has bit 1 set, which checks 1423, the bit unchecking clears in the field-code test.
  EXPECT_TRUE(config_.control(1423).checked);
  EXPECT_FALSE(config_.control(1424).checked);
  EXPECT_TRUE(config_.control(1456).checked);
  EXPECT_EQ(Shown(config_, 1460), "1.81~2.825");
  EXPECT_EQ(Shown(config_, 1453), "129.9");
  EXPECT_EQ(Shown(config_, 1505), "1.414");
  EXPECT_EQ(Shown(config_, 1506), "1.414") << "of two entries with the same bits the first is shown";
  EXPECT_EQ(config_.control(1362).text, "3c");
  EXPECT_EQ(config_.control(1514).text, "07");
  EXPECT_EQ(config_.label(11), "CFG_11 =  0x07");
  // After ApplyReadConfig the second step is the read-back CFG0, CFG10 and CFG11.
  EXPECT_EQ(config_.ConfigSecondStepBytes(), (std::vector<std::uint8_t>{0x02, 0x3C, 0x07}));
}

TEST_F(Mcu02Test, OnlyCfg0AndThePasswordStayVisible) {
  config_.ShowTrimFields(false);
  // With trim fields hidden only the three CFG0 boxes and the password edit 1362 stay visible.
  for (const int id : {1423, 1424, 1425, 1362}) EXPECT_TRUE(config_.control(id).visible) << id;
  for (const int id : {1430, 1453, 1460, 1468, 1514, 1512}) EXPECT_FALSE(config_.control(id).visible) << id;
  EXPECT_FALSE(config_.save_button_visible());
  config_.ShowTrimFields(true);
  EXPECT_TRUE(config_.control(1514).visible);
}

}  // namespace
}  // namespace workstation::chippages
