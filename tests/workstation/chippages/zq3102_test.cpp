/*
 * Tests for the ZQ3102 configuration and trim pages, which turn combo, check box and hex edit
 * choices into the chip's CFG bytes and into Parameters.ini keys. Each test gets a fresh temp
 * directory whose Parameters.ini does not exist at first, so both pages start from their built-in
 * defaults. A test either drives a page through Select, Check and SetText and reads its bytes and
 * labels, or calls Save and reloads to compare the INI text. The trim page keeps its own copy of
 * CFG1..CFG4 plus OSC_REG, and its results reach the configuration page only through the file.
 */
#include "workstation/chippages/families/zq3102.h"

#include <gtest/gtest.h>

#include "tests/support/native_newlines.h"
#include "tests/support/temp_dir.h"

namespace workstation::chippages {
namespace {

using Bytes = std::vector<std::uint8_t>;

class Zq3102Test : public ::testing::Test {
 protected:
  // Both pages are loaded from a Parameters.ini that does not exist yet, which gives the defaults
  // that the first test checks. A test that writes the file must call LoadSettings again to see
  // it.
  Zq3102Test() {
    config_.LoadSettings(parameters_);
    trim_.LoadSettings(parameters_);
  }
  // A selection of -1 means the combo has no entry chosen. It is shown as "(none)" so that it can
  // be compared in the same tables as real entries.
  static std::string Shown(const ChipPage& page, int id) {
    const auto& control = page.control(id);
    return control.selection < 0 ? "(none)" : control.entries[static_cast<std::size_t>(control.selection)];
  }
  // Picks an entry, ticks a box (entry 1 = checked) or types a text, as the user would.
  static void Choose(ChipPage& page, int id, int entry, const char* text = "") {
    // The control's kind is looked up in the page model so that one case table can drive combos,
    // boxes and edits alike. An id that is not in the model records a failure through FAIL, which
    // also returns.
    for (const ControlModel& control : page.model().controls) {
      if (control.id != id) continue;
      switch (control.kind) {
        case ControlKind::kCombo:
          page.Select(id, entry);
          return;
        case ControlKind::kCheck:
          page.Check(id, entry != 0);
          return;
        case ControlKind::kEdit:
          page.SetText(id, text);
          return;
      }
    }
    FAIL() << "no control " << id;
  }
  static Bytes AllBytes(const ChipPage& page) { return {page.bytes().begin(), page.bytes().end()}; }

  // dir_ is declared before parameters_, so the directory exists when the INI path is built from
  // it.
  test_support::TempDir dir_;
  common::ini::PrivateProfile parameters_{dir_ / "Parameters.ini"};
  Zq3102ConfigPage config_;
  Zq3102TrimPage trim_;
};

// The defaults come from the bytes. CFG1 0x3F holds code 0x1F, and 0x1F XOR 0x17 = 8, which is
// entry "10630.1". CFG3 0x1F XOR 0x0F = 16, which is "100.50". CFG4 0xFF selects entry 255,
// "1.00569".
TEST_F(Zq3102Test, DefaultsWithoutParametersIni) {
  EXPECT_TRUE(config_.control(1088).checked);
  EXPECT_FALSE(config_.control(1089).checked);
  const std::pair<int, const char*> config_shown[] = {{1090, "(none)"},  {1091, "10K"},  {1092, "不测试"},
                                                      {1093, "10630.1"}, {1094, "1.27"}, {1095, "100.50"},
                                                      {1096, "1.00569"}};
  for (const auto& [id, text] : config_shown) EXPECT_EQ(Shown(config_, id), text) << id;
  // ConfigWriteBytes returns the nine bytes CFG0..CFG8 in order.
  EXPECT_EQ(config_.ConfigWriteBytes(), (Bytes{0x3F, 0x3F, 0x1F, 0x1F, 0xFF, 0xFF, 0x00, 0x00, 0x00}));
  const char* labels[] = {"CFG_0 = 0x3f", "CFG_1 = 0x3f", "CFG_2 = 0x1f", "CFG_3 = 0x1f", "CFG_4 = 0xff",
                          "CFG_5 = 0xff", "CFG_6 = 0x00", "CFG_7 = 0x00", "CFG_8 = 0x00"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(config_.label(i), labels[i]);
  for (const int edit : {1098, 1099, 1100}) EXPECT_EQ(config_.control(edit).text, "00") << edit;
  EXPECT_FALSE(config_.control(1092).enabled);
  EXPECT_FALSE(config_.control(1097).enabled);
  // 1097 is disabled and has no entries at all, so it holds no selectable value.
  EXPECT_TRUE(config_.control(1097).entries.empty());

  const std::pair<int, const char*> trim_shown[] = {{1153, "不测试"}, {1154, "10630.1"}, {1155, "1.27"},
                                                    {1156, "100.50"}, {1157, "1.00569"}, {1158, "不输出"},
                                                    {1159, "OSC_1M"}};
  for (const auto& [id, text] : trim_shown) EXPECT_EQ(Shown(trim_, id), text) << id;
  // Judging by the Save keys, the trim bytes are CFG1..CFG4 followed by OSC_REG. The trim labels
  // are numbered from 0, so "CFG_0" on this page shows CFG1's value.
  EXPECT_EQ(trim_.TrimWriteBytes(), (Bytes{0x3F, 0x1F, 0x1F, 0xFF, 0x00}));
  EXPECT_EQ(trim_.label(0), "CFG_0 = 0x3f");
  EXPECT_EQ(trim_.label(3), "CFG_3 = 0xff");
  EXPECT_EQ(trim_.label(4), "OSC_REG = 0x00");
  EXPECT_FALSE(std::filesystem::exists(parameters_.path())) << "loading never creates the file";
}

// The two pages use different frequency lists (index 15 differs) but the same 256-entry ratio
// list, which drops from 0.70423 at index 127 to 1.74825 at index 128.
TEST_F(Zq3102Test, ListsOfBothPages) {
  EXPECT_EQ(config_.control(1095).entries[15], "97.56");
  EXPECT_EQ(trim_.control(1156).entries[15], "97.26");
  for (const ChipPage* page : {static_cast<const ChipPage*>(&config_), static_cast<const ChipPage*>(&trim_)}) {
    const auto& ratios = page->control(page == &config_ ? 1096 : 1157).entries;
    ASSERT_EQ(ratios.size(), 256U);
    EXPECT_EQ(ratios[0], "1.00234");
    EXPECT_EQ(ratios[2], "0.99570");
    EXPECT_EQ(ratios[127], "0.70423");
    EXPECT_EQ(ratios[128], "1.74825");
    EXPECT_EQ(ratios[129], "1.73815");
    EXPECT_EQ(ratios[255], "1.00569");
  }
  EXPECT_EQ(trim_.control(1154).entries.front(), "9073.6") << "the trim page always shows the 10K table";
}

TEST_F(Zq3102Test, FieldCodesOfTheControls) {
  struct Case {
    bool trim;
    int control;
    int entry;
    const char* text;
    int byte;
    std::uint8_t value;
  };
  // Each case builds fresh pages from the empty INI, so each byte starts at its default. For
  // example, 1093 entry 23 gives 23 XOR 0x17 = 0, so bits 4..0 are cleared and bit 5 stays from
  // 0x3F, giving 0x20. Trim 1154 entry 8 yields the same 0x3F as config 1093 entry 8. "zz" parses
  // to 0, and "123" ends up as 0x23.
  for (const Case& c : {
           Case{false, 1088, 0, "", 0, 0x3D},                                        // inf: checked = 1
           Case{false, 1089, 1, "", 0, 0x3E},                                        // main: checked = 0
           Case{false, 1090, 0, "", 0, 0x0F},    Case{false, 1090, 1, "", 0, 0x3F},  // pull dowm = 11
           Case{false, 1091, 0, "", 0, 0x3B},                                        // 5K = 10
           Case{false, 1091, 2, "", 0, 0x33},                                        // 15K = 00
           Case{false, 1091, 3, "", 0, 0x37},                                        // 20K = 01
           Case{false, 1093, 0, "", 1, 0x37},                                        // resistor code i XOR 0x17
           Case{false, 1093, 23, "", 1, 0x20},   Case{false, 1094, 5, "", 2, 0x05},
           Case{false, 1095, 0, "", 3, 0x0F},  // 100 kHz code i XOR 0x0F
           Case{false, 1095, 31, "", 3, 0x10},   Case{false, 1096, 200, "", 4, 0xC8},
           Case{false, 1098, 0, "1F", 6, 0x1F},  Case{false, 1099, 0, "zz", 7, 0x00},
           Case{false, 1100, 0, "123", 8, 0x23}, Case{true, 1153, 0, "", 0, 0x1F},
           Case{true, 1154, 8, "", 0, 0x3F},     Case{true, 1155, 0, "", 1, 0x00},
           Case{true, 1156, 15, "", 2, 0x00},    Case{true, 1157, 128, "", 3, 0x80},
           Case{true, 1158, 1, "", 4, 0x04},     Case{true, 1159, 1, "", 4, 0x01},
           Case{true, 1159, 2, "", 4, 0x03},
       }) {
    Zq3102ConfigPage config;
    Zq3102TrimPage trim;
    // The cast gives both arms of the conditional the common type ChipPage&.
    ChipPage& page = c.trim ? static_cast<ChipPage&>(trim) : config;
    page.LoadSettings(parameters_);
    Choose(page, c.control, c.entry, c.text);
    EXPECT_EQ(page.byte(c.byte), c.value) << c.control << " entry " << c.entry << " text " << c.text;
  }
}

// The INI sets CFG0, CFG1 and AdtCFG4 to 255, so each result shows which bits the handler clears.
// For example, checking 1088 turns CFG0 0xFF into 0x3F, and 1158 entry 1 turns OSC_REG 0xFF into
// 0x07, keeping only bits 2..0.
TEST_F(Zq3102Test, HandlersClearTheSpareTopBits) {
  dir_.Write("Parameters.ini",
             "[ZQ3102CFGS]\r\nm_n_ZQ3102_CFG0=255\r\nm_n_ZQ3102_CFG1=255\r\n"
             "[ZQ3102ADTS]\r\nm_n_ZQ3102_AdtCFG4=255\r\n");
  struct Case {
    bool trim;
    int control;
    int entry;
    int byte;
    std::uint8_t value;
  };
  for (const Case& c : {
           Case{false, 1088, 1, 0, 0x3F}, Case{false, 1089, 0, 0, 0x3F}, Case{false, 1090, 1, 0, 0x3F},
           Case{false, 1091, 1, 0, 0x3F}, Case{false, 1093, 8, 1, 0x3F}, Case{true, 1153, 1, 0, 0x3F},
           Case{true, 1154, 8, 0, 0x3F}, Case{true, 1158, 1, 4, 0x07},
           Case{true, 1159, 2, 4, 0x07},  // PLL_1M: bits 1..0 = 11, bits 7..3 cleared
       }) {
    Zq3102ConfigPage config;
    Zq3102TrimPage trim;
    ChipPage& page = c.trim ? static_cast<ChipPage&>(trim) : config;
    page.LoadSettings(parameters_);
    // The byte must hold the stored 255 before the handler runs. Otherwise the expected value
    // would not prove that any bits were cleared.
    ASSERT_EQ(page.byte(c.byte), 0xFF);
    Choose(page, c.control, c.entry);
    EXPECT_EQ(page.byte(c.byte), c.value) << c.control << " entry " << c.entry;
  }
}

// Changing the pull-down resistor swaps the 32-entry trim list for the 20K table. It keeps index 5
// and leaves CFG1 untouched, so only the displayed value changes.
TEST_F(Zq3102Test, PullDownResistorRefillsTheTrimListAndKeepsTheCode) {
  config_.Select(1093, 5);
  const std::uint8_t cfg1 = config_.byte(1);
  config_.Select(1091, 3);  // 20K
  const auto& list = config_.control(1093);
  ASSERT_EQ(list.entries.size(), 32U);
  EXPECT_EQ(list.entries.front(), "17037.4");
  EXPECT_EQ(list.entries.back(), "29007.2");
  EXPECT_EQ(list.selection, 5);
  EXPECT_EQ(config_.byte(1), cfg1);
  // 20K writes 01 into bits 3..2 of CFG0, so 0x3F becomes 0x37.
  EXPECT_EQ(config_.label(0), "CFG_0 = 0x37");

  for (int i = 0; i < 3; ++i) config_.LoadSettings(parameters_);
  EXPECT_EQ(config_.control(1093).entries.size(), 32U) << "loading again never adds entries";
}

// Rb=7 lies past the four resistor entries, so 1091 gets no selection. The trim list that depends
// on the resistor then stays empty, and ADJRB=4 cannot be selected until a resistor is chosen.
TEST_F(Zq3102Test, StoredPullDownBeyondItsListLeavesTheTrimListEmpty) {
  dir_.Write("Parameters.ini", "[ZQ3102CFGS]\r\nm_com_ZQ3102_Rb=7\r\nm_com_ZQ3102_ADJRB=4\r\n");
  config_.LoadSettings(parameters_);
  EXPECT_EQ(config_.control(1091).selection, -1);
  EXPECT_TRUE(config_.control(1093).entries.empty());
  EXPECT_EQ(config_.control(1093).selection, -1);
  config_.Select(1091, 0);
  EXPECT_EQ(config_.control(1093).entries.front(), "5146.4");
}

// Layout of the user byte: bit 1 means inf checked, bit 0 clear means main checked, bits 3..2 pick
// the resistor (11 10K, 10 5K, 00 15K, 01 20K), and bits 5..4 pick the BOR (00 "2.5", 11 "pull
// dowm", 01 and 10 no entry). For example, 0x16 gives inf on, main on, 20K and no BOR.
TEST_F(Zq3102Test, ProductionFileUserByteSetsTheChoices) {
  struct Case {
    std::uint8_t cfg0;
    bool inf;
    bool main;
    const char* rb;
    const char* bor;
  };
  for (const Case& c : {
           Case{0x3F, true, false, "10K", "pull dowm"},
           Case{0x08, false, true, "5K", "2.5"},
           Case{0x16, true, true, "20K", "(none)"},
           Case{0x20, false, true, "15K", "(none)"},
       }) {
    config_.ApplyFileConfig(c.cfg0);
    // The byte reads back unchanged even when some of its bits decode to no selection, as with
    // 0x20.
    EXPECT_EQ(config_.ProductionFileByte(), c.cfg0);
    EXPECT_EQ(config_.control(1088).checked, c.inf) << std::hex << int(c.cfg0);
    EXPECT_EQ(config_.control(1089).checked, c.main) << std::hex << int(c.cfg0);
    EXPECT_EQ(Shown(config_, 1091), c.rb) << std::hex << int(c.cfg0);
    EXPECT_EQ(Shown(config_, 1090), c.bor) << std::hex << int(c.cfg0);
  }
  EXPECT_EQ(config_.label(0), "CFG_0 = 0x20");

  // Entry 1 writes 11 into bits 5..4. Feeding the page's own byte back through ApplyFileConfig
  // must select that entry again.
  config_.Select(1090, 1);
  config_.ApplyFileConfig(config_.ProductionFileByte());
  EXPECT_EQ(Shown(config_, 1090), "pull dowm") << "handler and file decoding agree on the code";
}

// ShowTrimFields(false) hides every control from 1092 to 1100 together with the save button.
// EnableChoices touches only the four user-byte controls 1088..1091.
TEST_F(Zq3102Test, TrimFieldsAndUserBoxesAreShownAndLockedOnDemand) {
  config_.ShowTrimFields(false);
  for (const int id : {1088, 1089, 1090, 1091}) EXPECT_TRUE(config_.control(id).visible) << id;
  for (const int id : {1092, 1093, 1094, 1095, 1096, 1097, 1098, 1099, 1100})
    EXPECT_FALSE(config_.control(id).visible) << id;
  EXPECT_FALSE(config_.save_button_visible());

  config_.EnableChoices(false);
  for (const int id : {1088, 1089, 1090, 1091}) EXPECT_FALSE(config_.control(id).enabled) << id;
  EXPECT_TRUE(config_.control(1093).enabled);
  config_.EnableChoices(true);
  for (const int id : {1088, 1089, 1090, 1091}) EXPECT_TRUE(config_.control(id).enabled) << id;
}

// Save returns "" on success. It writes the combo indices first (an unselected combo is written as
// -1) and then CFG0..CFG8 in decimal. Entry 0 of 1096 gives CFG4=0, and "5a" gives CFG7=90.
TEST_F(Zq3102Test, ConfigurationSaveWritesEveryKeyInOrder) {
  config_.Select(1096, 0);
  config_.SetText(1099, "5a");
  ASSERT_EQ(config_.Save(parameters_), "");
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[ZQ3102CFGS]\nm_check_ZQ3102_inf=1\nm_check_ZQ3102_main=0\nm_com_ZQ3102_Bor=-1\nm_com_ZQ3102_Rb=1\n"
                "m_com_ZQ3102_Rbtest=1\nm_com_ZQ3102_ADJRB=8\nm_com_ZQ3102_BG=31\nm_com_ZQ3102_OSC100k=16\n"
                "m_com_ZQ3102_OSC=0\nm_n_ZQ3102_CFG0=63\nm_n_ZQ3102_CFG1=63\nm_n_ZQ3102_CFG2=31\nm_n_ZQ3102_CFG3=31\n"
                "m_n_ZQ3102_CFG4=0\nm_n_ZQ3102_CFG5=255\nm_n_ZQ3102_CFG6=0\nm_n_ZQ3102_CFG7=90\nm_n_ZQ3102_CFG8=0\n"));

  // A new page loaded from the saved file must reproduce the selections, the edit text and all
  // nine bytes.
  Zq3102ConfigPage reloaded;
  reloaded.LoadSettings(parameters_);
  EXPECT_EQ(reloaded.control(1096).selection, 0);
  EXPECT_EQ(reloaded.control(1099).text, "5a");
  EXPECT_EQ(reloaded.control(1090).selection, -1);
  EXPECT_EQ(reloaded.ConfigWriteBytes(), config_.ConfigWriteBytes());
}

// The trim Save writes only its own keys: the trim combos and CFG1..CFG4 go into ZQ3102CFGS, and
// the clock choices plus OSC_REG go into ZQ3102ADTS. 1159 entry 2 gives OSC_REG 3.
TEST_F(Zq3102Test, TrimSaveWritesItsKeysIntoBothSections) {
  trim_.Select(1159, 2);
  ASSERT_EQ(trim_.Save(parameters_), "");
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[ZQ3102CFGS]\nm_com_ZQ3102_Rbtest=1\nm_com_ZQ3102_ADJRB=8\nm_com_ZQ3102_BG=31\n"
                "m_com_ZQ3102_OSC100k=16\nm_com_ZQ3102_OSC=255\nm_n_ZQ3102_CFG1=63\nm_n_ZQ3102_CFG2=31\n"
                "m_n_ZQ3102_CFG3=31\nm_n_ZQ3102_CFG4=255\n\n\n"
                "[ZQ3102ADTS]\nm_com_ZQ3102_AdtTclk=0\nm_com_ZQ3102_AdtTkc=2\nm_n_ZQ3102_AdtCFG4=3\n"));

  Zq3102TrimPage reloaded;
  reloaded.LoadSettings(parameters_);
  EXPECT_EQ(reloaded.control(1159).selection, 2);
  EXPECT_EQ(reloaded.TrimWriteBytes(), trim_.TrimWriteBytes());
}

// The configuration page saves 20K and CFG6. The trim page then loads that file, and 1154 entry 0
// writes (0 XOR 0x17) | 0x20 = 0x37 into CFG1. After reloading, the configuration page shows CFG1
// through the 20K table, "17037.4", even though the trim page showed the 10K table.
TEST_F(Zq3102Test, TrimResultsReachTheConfigurationPageThroughTheFile) {
  config_.Select(1091, 3);  // 20K
  config_.SetText(1098, "44");
  ASSERT_EQ(config_.Save(parameters_), "");

  trim_.LoadSettings(parameters_);
  trim_.Select(1154, 0);
  trim_.Select(1155, 3);
  ASSERT_EQ(trim_.Save(parameters_), "");
  EXPECT_EQ(trim_.TrimWriteBytes(), (Bytes{0x37, 0x03, 0x1F, 0xFF, 0x00}));

  config_.LoadSettings(parameters_);
  EXPECT_EQ(config_.ConfigWriteBytes(), (Bytes{0x37, 0x37, 0x03, 0x1F, 0xFF, 0xFF, 0x44, 0x00, 0x00}));
  EXPECT_EQ(Shown(config_, 1091), "20K") << "the trim page leaves the user byte's choices alone";
  EXPECT_EQ(Shown(config_, 1093), "17037.4");
  EXPECT_EQ(Shown(config_, 1094), "1.13");
}

}  // namespace
}  // namespace workstation::chippages
