/*
 * Checks the MCU01 family's configuration and trim pages for chip types 8 and 9: their defaults
 * with no Parameters.ini, how selections, check boxes and stored indices become CFG bytes, and how
 * changes reach the ini. Both pages use the [ZQ4802AXCFGS] section under keys named after the chip
 * type, so what the trim page saves is what the configuration page loads next, and configuration
 * changes are written at once. Each test calls LoadSettings before any Select or Check, on a
 * temporary Parameters.ini of its own.
 */
#include "workstation/chippages/families/mcu01.h"

#include <gtest/gtest.h>

#include "tests/support/native_newlines.h"
#include "tests/support/temp_dir.h"

namespace workstation::chippages {
namespace {

constexpr auto kChinese = common::text::Language::kChinese;
constexpr auto kEnglish = common::text::Language::kEnglish;

// Text of the selected entry, or "(none)" when the selection is negative, as for a stored value
// that matches no entry.
std::string Shown(const ChipPage& page, int id) {
  const auto& control = page.control(id);
  return control.selection < 0 ? "(none)" : control.entries[static_cast<std::size_t>(control.selection)];
}

// Copies the page's bytes into a vector so whole byte sets compare with EXPECT_EQ.
std::vector<std::uint8_t> Bytes(const ChipPage& page) { return {page.bytes().begin(), page.bytes().end()}; }

class Mcu01Test : public ::testing::Test {
 protected:
  test_support::TempDir dir_;
  common::ini::PrivateProfile parameters_{dir_ / "Parameters.ini"};
};

TEST_F(Mcu01Test, DefaultsWithoutParametersIniDependOnTheChipType) {
  struct Case {
    int type;
    std::uint8_t config_cfg2;
    std::uint8_t trim_cfg2;
    const char* config_title;
    const char* trim_title;
  };
  // Byte for byte the two types differ here only in CFG2's low bit: 0x67 against 0x66 on the
  // configuration page, 0x7F against 0x7E on the trim page.
  for (const Case& c : {Case{8, 0x67, 0x7F, "ZQ4902AM配置字界面", "ZQ4902AM修调界面"},
                        Case{9, 0x66, 0x7E, "ZQ4802AM16配置字界面", "ZQ4802AM16配置字界面"}}) {
    SCOPED_TRACE(c.type);
    Mcu01ConfigPage config;
    config.LoadSettings(parameters_, c.type, kChinese);
    EXPECT_EQ(Bytes(config), (std::vector<std::uint8_t>{0x0F, 0x00, c.config_cfg2, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(config.title(), c.config_title);
    // These states agree with CFG0 0x0F and the encodings of the check-box test: bit 1 set checks
    // 1363, bit 0 set leaves 1364 unchecked, bit 3 set leaves 1398 unchecked.
    EXPECT_TRUE(config.control(1363).checked);
    EXPECT_FALSE(config.control(1364).checked);
    EXPECT_FALSE(config.control(1398).checked);
    const std::pair<int, const char*> config_shown[] = {{1397, "2.518"},    {1368, "2.54"},  {1391, "110"},
                                                        {1382, "4uA"},      {1394, "0"},     {1396, "8.279"},
                                                        {1395, "0.994952"}, {1372, "1.932"}, {1377, "1.932"}};
    for (const auto& [id, text] : config_shown) EXPECT_EQ(Shown(config, id), text) << id;
    EXPECT_EQ(config.label(0), "CFG_0 = 0x0f");
    EXPECT_EQ(config.label(7), "CFG_7 = 0x00");

    Mcu01TrimPage trim;
    trim.LoadSettings(parameters_, c.type);
    // The trim page's eight bytes start at CFG1, so its byte 1 is CFG2 and its last byte and label
    // belong to OSC_REG; 1407 and 1409 select entries 45 and 42, the CFG6 and CFG7 defaults.
    EXPECT_EQ(Bytes(trim), (std::vector<std::uint8_t>{31, c.trim_cfg2, 0x3F, 11, 255, 45, 42, 0x18}));
    EXPECT_EQ(trim.title(), c.trim_title);
    const std::pair<int, const char*> trim_shown[] = {
        {1395, "2.558"},    {1397, "2.54"},   {1399, "127.5"},  {1400, "1uA"},    {1401, "15"},     {1403, "32.76"},
        {1405, "0.999488"}, {1412, "不测试"}, {1414, "不测试"}, {1415, "不测试"}, {1416, "不输出"}, {1417, "OSC_1M"}};
    for (const auto& [id, text] : trim_shown) EXPECT_EQ(Shown(trim, id), text) << id;
    EXPECT_EQ(trim.control(1407).selection, 45);
    EXPECT_EQ(trim.control(1409).selection, 42);
    EXPECT_EQ(trim.label(7), "OSC_REG = 0x18");
  }
  EXPECT_FALSE(std::filesystem::exists(parameters_.path())) << "loading never creates the file";
}

TEST_F(Mcu01Test, FieldCodesFollowTheChipType) {
  struct Case {
    int type;
    int control;
    int entry;
    int byte;
    std::uint8_t value;
    const char* label;
  };
  // On 1397 type 9 writes twice the entry (5 gives 0x0A, 15 gives 0x1E) and type 8 one more (5
  // gives 0x0B); 1368 entry 7 adds bit 7 to each type's default CFG2 (0x67 to 0xE7, 0x66 to 0xE6).
  for (const Case& c : {
           Case{8, 1397, 5, 1, 0x0B, "CFG_1 = 0x0b"},
           Case{9, 1397, 5, 1, 0x0A, "CFG_1 = 0x0a"},
           Case{9, 1397, 15, 1, 0x1E, "CFG_1 = 0x1e"},
           Case{8, 1368, 7, 2, 0xE7, "CFG_2 = 0xe7"},
           Case{9, 1368, 7, 2, 0xE6, "CFG_2 = 0xe6"},
           Case{8, 1391, 15, 2, 0x7F, "CFG_2 = 0x7f"},
           Case{8, 1382, 3, 3, 0x30, "CFG_3 = 0x30"},
           Case{8, 1394, 15, 3, 0x0F, "CFG_3 = 0x0f"},
           Case{8, 1396, 31, 4, 0x1F, "CFG_4= 0x1f"},
           Case{9, 1395, 255, 5, 0xFF, "CFG_5= 0xff"},
           Case{8, 1372, 63, 6, 0x3F, "CFG_6= 0x3f"},
           Case{8, 1377, 10, 7, 0x0A, "CFG_7= 0x0a"},
       }) {
    std::filesystem::remove(parameters_.path());  // the page saved the previous case
    Mcu01ConfigPage page;
    page.LoadSettings(parameters_, c.type, kChinese);
    page.Select(c.control, c.entry);
    EXPECT_EQ(page.byte(c.byte), c.value) << c.type << ": " << c.control << " entry " << c.entry;
    // Labels rebuilt after a selection on CFG4 to CFG7 read "CFG_4= " with no blank before '=',
    // unlike CFG1 to CFG3.
    EXPECT_EQ(page.label(c.byte), c.label);
  }
}

TEST_F(Mcu01Test, CheckBoxesRewriteCfg0AndAlwaysSetBit2) {
  struct Case {
    int control;
    bool checked;
    std::uint8_t before;
    std::uint8_t after;
  };
  // As the cases show: 1398 checked clears bit 3 and unchecked sets it, and both clear bits 7..4;
  // 1363 checked sets bit 1; 1364 checked clears bit 0; bit 2 ends set in every case, e.g. 0xF3
  // with 1363 unchecked becomes 0xF5.
  for (const Case& c : {
           Case{1398, true, 0xF3, 0x07},  // PD_VTH_EN clears bits 7..4 as well
           Case{1398, false, 0xF3, 0x0F},
           Case{1363, true, 0xF0, 0xF6},
           Case{1363, false, 0xF3, 0xF5},
           Case{1364, true, 0xF3, 0xF6},  // main read protection is on when the bit is 0
           Case{1364, false, 0xF0, 0xF5},
       }) {
    // Seeds type 8's CFG0 key with the starting byte before loading, so the box acts on a known
    // value.
    dir_.Write("Parameters.ini", "[ZQ4802AXCFGS]\nm_n_ZQ4902AM_CFG0=" + std::to_string(c.before) + "\n");
    Mcu01ConfigPage page;
    page.LoadSettings(parameters_, 8, kChinese);
    page.Check(c.control, c.checked);
    EXPECT_EQ(page.byte(0), c.after) << c.control << (c.checked ? " checked" : " unchecked");
  }
}

TEST_F(Mcu01Test, EveryChangeIsSavedAtOnceUnderTheTypesKeys) {
  Mcu01ConfigPage page;
  page.LoadSettings(parameters_, 9, kChinese);
  EXPECT_FALSE(std::filesystem::exists(parameters_.path()));
  // One Check writes the whole key set for type 9, with CFG0 0x0F turned into 7; CFG2 and CFG3
  // appear only as their field keys ADJBGLP, ADJIREF, ADJLDODRIVE and ADJBORVTH.
  page.Check(1398, true);
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[ZQ4802AXCFGS]\nm_check_ZQ4802AM16_inf=1\nm_check_ZQ4802AM16_main=0\nm_check_ZQ4802AM16_VTH_EN=1\n"
                "m_com_ZQ4802AM16_ADJBGLP=3\nm_com_ZQ4802AM16_ADJIREF=3\nm_n_ZQ4802AM16_CFG0=7\n"
                "m_n_ZQ4802AM16_CFG1=0\nm_n_ZQ4802AM16_ADJLDODRIVE=0\nm_n_ZQ4802AM16_ADJBORVTH=0\n"
                "m_n_ZQ4802AM16_CFG4=0\nm_n_ZQ4802AM16_CFG5=0\nm_n_ZQ4802AM16_CFG6=0\nm_n_ZQ4802AM16_CFG7=0\n"));
  // No Save follows these selections; the reload below sees them because each Select writes the
  // ini itself.
  page.Select(1397, 5);
  page.Select(1391, 8);
  page.Select(1394, 9);
  page.Select(1395, 200);

  Mcu01ConfigPage reloaded;
  reloaded.LoadSettings(parameters_, 9, kChinese);
  EXPECT_EQ(Bytes(reloaded), Bytes(page));
  EXPECT_TRUE(reloaded.control(1398).checked);
  for (const int id : {1397, 1391, 1394, 1395})
    EXPECT_EQ(reloaded.control(id).selection, page.control(id).selection) << id;
  EXPECT_EQ(reloaded.label(5), "CFG_5 = 0xc8") << "a loaded byte keeps the blank before '='";

  Mcu01ConfigPage other_type;
  other_type.LoadSettings(parameters_, 8, kChinese);
  // Type 8 reads ZQ4902AM keys, which this test never wrote, so its CFG0 stays at the default
  // 0x0F.
  EXPECT_EQ(other_type.byte(0), 0x0F) << "each chip type keeps its own keys";
}

TEST_F(Mcu01Test, TrimSaveIsWhatTheConfigurationPageLoads) {
  Mcu01TrimPage trim;
  trim.LoadSettings(parameters_, 8);
  trim.Select(1395, 3);    // ADJ_VTH
  trim.Select(1397, 0);    // ADJ_BG_LP
  trim.Select(1405, 100);  // ADJ_OSC
  trim.Select(1412, 1);    // BG_LP test
  trim.Select(1417, 2);    // CLK_SEL 2M
  // An empty string from Save is what these tests take as success.
  ASSERT_EQ(trim.Save(parameters_), "");
  // The trim save writes type 8's keys but neither CFG0 nor the check boxes; OSC_REG 154 is 0x9A,
  // the last trim byte.
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[ZQ4802AXCFGS]\nm_com_ZQ4902AM_ADJBGLP=0\nm_com_ZQ4902AM_ADJIREF=15\nm_n_ZQ4902AM_CFG1=7\n"
                "m_n_ZQ4902AM_ADJLDODRIVE=3\nm_n_ZQ4902AM_ADJBORVTH=15\nm_n_ZQ4902AM_CFG4=11\nm_n_ZQ4902AM_CFG5=100\n"
                "m_n_ZQ4902AM_CFG6=45\nm_n_ZQ4902AM_CFG7=42\nm_n_ZQ4902AM_OSC_REG=154\n"));
  // CFG1 0x07 is ADJ_VTH entry 3 as type 8 codes it, 2 × 3 + 1, and CFG5 100 is the ADJ_OSC entry.
  EXPECT_EQ(trim.TrimWriteBytes(), (std::vector<std::uint8_t>{0x07, 0x1F, 0x3F, 11, 100, 45, 42, 0x9A}));

  Mcu01ConfigPage config;
  config.LoadSettings(parameters_, 8, kChinese);
  // The configuration page takes trim bytes 0..6 as its CFG1..CFG7, keeps its default CFG0 0x0F
  // and has no place for OSC_REG; its selections are then found from these values.
  EXPECT_EQ(Bytes(config), (std::vector<std::uint8_t>{0x0F, 0x07, 0x1F, 0x3F, 11, 100, 45, 42}));
  const std::pair<int, int> selections[] = {{1397, 3},  {1368, 0},   {1391, 15}, {1382, 3}, {1394, 15},
                                            {1396, 11}, {1395, 100}, {1372, 45}, {1377, 42}};
  for (const auto& [id, entry] : selections) EXPECT_EQ(config.control(id).selection, entry) << id;

  Mcu01TrimPage again;
  again.LoadSettings(parameters_, 8);
  // A new trim page shows the BG_LP test and 2M clock chosen above, while 1414, never touched,
  // keeps its default.
  EXPECT_EQ(Shown(again, 1412), "测试");
  EXPECT_EQ(Shown(again, 1417), "2M");
  EXPECT_EQ(Shown(again, 1414), "不测试");
}

TEST_F(Mcu01Test, StoredValuesOutsideTheListsKeepTheirBytes) {
  // Three stored values that match no list entry: CFG1 255, BOR_VTH index 20 and CFG4 300.
  dir_.Write("Parameters.ini",
             "[ZQ4802AXCFGS]\nm_n_ZQ4902AM_CFG1=255\nm_n_ZQ4902AM_ADJBORVTH=20\nm_n_ZQ4902AM_CFG4=300\n");
  Mcu01ConfigPage page;
  page.LoadSettings(parameters_, 8, kChinese);
  EXPECT_EQ(page.byte(1), 0xFF);
  // CFG1 keeps 255 though 1397 then shows no entry.
  EXPECT_EQ(page.control(1397).selection, -1);
  EXPECT_EQ(page.control(1394).selection, -1);
  EXPECT_EQ(page.byte(3), 0x04) << "CFG3 takes the stored index within its field";
  // 300 keeps its low eight bits: 300 − 256 = 44.
  EXPECT_EQ(page.byte(4), 44);
  EXPECT_EQ(page.control(1396).selection, -1) << "entry 44 is beyond the 32 oscillator entries";
}

// CFG2 and CFG3 have no keys of their own: each stored index goes into its
// own field, and one the list does not hold (such as the -1 a save stores for
// an empty box) keeps the bits it stands for there.
TEST_F(Mcu01Test, BuiltBytesPutEachStoredIndexIntoItsField) {
  struct Case {
    int type;
    int bg_lp, iref, ldo_drive, bor_vth;
    std::uint8_t cfg2, cfg3;
  };
  // Each case leaves one field of CFG2 and one of CFG3 at -1; type 8 with LDO_DRIVE 2 and BOR_VTH
  // -1 gives CFG3 0x2F, type 9 with LDO_DRIVE -1 and BOR_VTH 6 gives 0x36, so -1 fills its field
  // with ones.
  for (const Case& c : {Case{8, 5, -1, 2, -1, 0xBF, 0x2F}, Case{9, -1, 4, -1, 6, 0xE8, 0x36}}) {
    const std::string chip = c.type == 8 ? "ZQ4902AM" : "ZQ4802AM16";
    dir_.Write("Parameters.ini", "[ZQ4802AXCFGS]\nm_com_" + chip + "_ADJBGLP=" + std::to_string(c.bg_lp) + "\nm_com_" +
                                     chip + "_ADJIREF=" + std::to_string(c.iref) + "\nm_n_" + chip +
                                     "_ADJLDODRIVE=" + std::to_string(c.ldo_drive) + "\nm_n_" + chip +
                                     "_ADJBORVTH=" + std::to_string(c.bor_vth) + "\n");
    Mcu01ConfigPage config;
    config.LoadSettings(parameters_, c.type, kChinese);
    Mcu01TrimPage trim;
    trim.LoadSettings(parameters_, c.type);
    EXPECT_EQ(config.byte(2), c.cfg2) << c.type;
    EXPECT_EQ(config.byte(3), c.cfg3) << c.type;
    // The trim page's bytes 1 and 2 are CFG2 and CFG3, built from the same four keys to the same
    // values.
    EXPECT_EQ(trim.byte(1), c.cfg2) << c.type;
    EXPECT_EQ(trim.byte(2), c.cfg3) << c.type;
  }
}

TEST_F(Mcu01Test, DetectionThresholdsMoveTogetherOnTheTrimPage) {
  struct Case {
    int chosen;
    int entry;
    std::uint8_t cfg6;
    std::uint8_t cfg7;
    int vd_h;
    int vd_l;
  };
  // Choosing one threshold moves the other so CFG6 stays three above CFG7: VD_H entry 40 puts 37
  // in CFG7, VD_H entry 1 wraps CFG7 to 0xFE, VD_L entry 62 puts 65 in CFG6, and a partner value
  // with no entry leaves its box at -1.
  for (const Case& c : {
           Case{1407, 1, 0x01, 0xFE, 1, -1},
           Case{1407, 40, 40, 37, 40, 37},
           Case{1409, 0, 3, 0, 3, 0},
           Case{1409, 62, 65, 62, -1, 62},
       }) {
    Mcu01TrimPage trim;
    trim.LoadSettings(parameters_, 9);
    trim.Select(c.chosen, c.entry);
    EXPECT_EQ(trim.byte(5), c.cfg6) << c.chosen << " entry " << c.entry;
    EXPECT_EQ(trim.byte(6), c.cfg7);
    EXPECT_EQ(trim.control(1407).selection, c.vd_h);
    EXPECT_EQ(trim.control(1409).selection, c.vd_l);
  }
  Mcu01TrimPage trim;
  trim.LoadSettings(parameters_, 9);
  trim.Select(1407, 1);
  // Trim byte 6 is CFG7, and its rebuilt label has no blank before '='.
  EXPECT_EQ(trim.label(6), "CFG_7= 0xfe");
}

TEST_F(Mcu01Test, TitleAndProtectionCaptionsFollowTheLanguage) {
  Mcu01ConfigPage page;
  // Before LoadSettings the page carries its resource title and the lower-case inf caption.
  EXPECT_EQ(page.title(), "ZQ4802AX配置字界面");
  EXPECT_EQ(page.caption(1363), "inf写擦除保护");
  page.LoadSettings(parameters_, 8, kChinese);
  EXPECT_EQ(page.caption(1363), "INF写擦除保护");
  EXPECT_EQ(page.caption(1364), "MAIN读保护");

  // SetLanguage rewrites the title and captions at once, without another LoadSettings.
  page.SetLanguage(kEnglish);
  EXPECT_EQ(page.title(), "ZQ4902AM CONFIGS");
  EXPECT_EQ(page.caption(1363), "InfWriteProtection");
  EXPECT_EQ(page.caption(1364), "MainReadProtection");
  EXPECT_EQ(page.caption(1398), "PD_VTH_EN");

  page.LoadSettings(parameters_, 9, kEnglish);
  EXPECT_EQ(page.title(), "ZQ4802AM16 CONFIGS");

  Mcu01ConfigPage other;
  // For type 5, outside 8 and 9, the title stays the resource one even in English, while the
  // protection captions still follow the language.
  other.LoadSettings(parameters_, 5, kEnglish);
  EXPECT_EQ(other.title(), "ZQ4802AX配置字界面");
  EXPECT_EQ(other.caption(1364), "MainReadProtection");
  // Asking the caption of an id the page lacks throws std::out_of_range.
  EXPECT_THROW((void)other.caption(9999), std::out_of_range);
}

TEST_F(Mcu01Test, ConfigurationWordsCarryComplementsAfterCfg0) {
  Mcu01ConfigPage page;
  page.LoadSettings(parameters_, 8, kChinese);
  // Entry 0x12 on 1396 sets CFG4, which appears below as 0x12, 0xED.
  page.Select(1396, 0x12);
  // CFG0 0x0F goes alone and CFG1..CFG7 each follow with their complement: 1 + 7 × 2 = 15 bytes,
  // the size the chip table gives types 8 and 9.
  EXPECT_EQ(page.ConfigWriteBytes(), (std::vector<std::uint8_t>{0x0F, 0x00, 0xFF, 0x67, 0x98, 0x00, 0xFF, 0x12, 0xED,
                                                                0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF}));
  // The production file holds only CFG0.
  EXPECT_EQ(page.ProductionFileByte(), 0x0F);
}

TEST_F(Mcu01Test, OnlyCfg0AndTheProtectionBoxesStayVisibleAndTheBoxesStayLocked) {
  Mcu01ConfigPage page;
  page.LoadSettings(parameters_, 8, kChinese);
  // With trim fields hidden only the two protection boxes stay visible, and both are disabled.
  page.ShowTrimFields(false);
  for (const int id : {1363, 1364}) {
    EXPECT_TRUE(page.control(id).visible) << id;
    EXPECT_FALSE(page.control(id).enabled) << id;
  }
  for (const int id : {1398, 1397, 1368, 1391, 1382, 1394, 1396, 1395, 1372, 1377})
    EXPECT_FALSE(page.control(id).visible) << id;
  EXPECT_FALSE(page.save_button_visible());
  page.ShowTrimFields(true);
  EXPECT_TRUE(page.control(1377).visible);
  EXPECT_TRUE(page.save_button_visible());
}

}  // namespace
}  // namespace workstation::chippages
