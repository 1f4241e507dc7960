/*
 * Exercises the MCU04 configuration and trim pages against a Parameters.ini in a temporary
 * directory. It checks defaults, the byte each control writes, label formats and the INI round
 * trip. Both pages read the same file, but the configuration page's Save leaves the file as it
 * was. Trim results therefore reach the configuration page only when the trim page saves and the
 * configuration page runs LoadSettings again, which replaces the configuration page's unsaved
 * state. The trim page's TrimWriteBytes holds its register bytes followed by one byte per
 * selection flag.
 */
#include "workstation/chippages/families/mcu04.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/native_newlines.h"
#include "tests/support/temp_dir.h"

namespace workstation::chippages {
namespace {

// Leaving trim mode must not be able to bring the configuration page's hidden groups back.
template <typename Page>
concept CanShowTrimFields = requires(Page& page) {
  // The requirement only asks whether the call would compile, so if Mcu04ConfigPage ever gains a
  // callable ShowTrimFields(bool), the static_assert below stops the build.
  page.ShowTrimFields(true);
};
static_assert(!CanShowTrimFields<Mcu04ConfigPage>);

constexpr int kPassword = 26;  // configuration page index of CFG30
// Trim-page indices used by both label() and byte(). The three extra registers follow
// CFG21..CFG25, which sit at 10..14, and the password comes after them.
constexpr int kTrimTestReg = 15, kTrimOscReg = 16, kTrimPldoReg = 17, kTrimPassword = 18;
// This is an offset into TrimWriteBytes. The first 19 bytes are registers, so flag position p
// lands at index 19 + p, which is 37 for position 18.
constexpr int kFlags = 19;  // trim page: first selection flag

// Members are built in declaration order: the temporary directory first, then the INI path inside
// it, then the two pages. The constructor loads both pages from a file that does not exist yet, so
// every test starts from defaults.
class Mcu04Test : public ::testing::Test {
 protected:
  Mcu04Test() {
    config_.LoadSettings(parameters_);
    trim_.LoadSettings(parameters_);
  }
  // Returns the text of the selected entry, or "(none)" when the selection is negative, which is
  // what a stored index beyond the list leaves behind.
  static std::string Shown(const ChipPage& page, int id) {
    const auto& control = page.control(id);
    return control.selection < 0 ? "(none)" : control.entries[static_cast<std::size_t>(control.selection)];
  }
  // A check box takes choice 0/1 as its state, a list the entry.
  static void Choose(ChipPage& page, int id, int choice) {
    // A control with no entries is taken for a check box, so any non-zero choice checks it.
    if (page.control(id).entries.empty()) {
      page.Check(id, choice != 0);
    } else {
      page.Select(id, choice);
    }
  }

  test_support::TempDir dir_;
  common::ini::PrivateProfile parameters_{dir_ / "Parameters.ini"};
  Mcu04ConfigPage config_;
  Mcu04TrimPage trim_;
};

TEST_F(Mcu04Test, ConfigurationDefaultsWithoutParametersIni) {
  // These are the CFG1..CFG25 defaults in order. ConfigWriteBytes sends each one followed by its
  // bitwise complement, so 1 becomes 0x01, 0xFE and 31 becomes 0x1F, 0xE0, giving 50 bytes in all.
  const std::uint8_t cfg1_to_25[] = {1,   31,  63,  201, 45,  255, 63,  100, 127, 15, 255, 7, 3,
                                     255, 255, 255, 3,   255, 255, 255, 34,  106, 40, 24,  0};
  std::vector<std::uint8_t> first_step;
  for (const std::uint8_t value : cfg1_to_25) {
    first_step.push_back(value);
    first_step.push_back(static_cast<std::uint8_t>(~value));
  }
  EXPECT_EQ(config_.ConfigWriteBytes(), first_step);
  // The second byte of the second step is the password, as the trim-results test shows by turning
  // it into 0xA5.
  EXPECT_EQ(config_.ConfigSecondStepBytes(), (std::vector<std::uint8_t>{0xFF, 0xFF}));
  EXPECT_EQ(config_.ProductionFileByte(), 0xFF);

  const std::pair<int, const char*> shown[] = {{1612, "1.513"},   {1614, "4uA"},   {1616, "1.557"},
                                               {1617, "VREF_LP"}, {1609, "1.369"}, {1628, "1.374"}};
  for (const auto& [id, text] : shown) EXPECT_EQ(Shown(config_, id), text) << id;
  for (const int id : {1599, 1600, 1601, 1602, 1603, 1626, 1627, 1581, 1582}) EXPECT_TRUE(config_.control(id).checked);
  EXPECT_EQ(config_.control(1362).text, "ff");
  EXPECT_EQ(config_.control(1677).text, "01");
  EXPECT_EQ(config_.control(1678).text, "2a");
  EXPECT_EQ(config_.control(1679).text, "03") << "shows its own default, not the bits of CFG23";

  EXPECT_EQ(config_.title(), "ZQ4902BMXX配置字界面");
  EXPECT_EQ(config_.label(0), "CFG_0 = 0xff");
  // Index 11 carries two blanks after the equals sign, unlike its neighbours.
  EXPECT_EQ(config_.label(11), "CFG_11 =  0xff");
  EXPECT_EQ(config_.label(21), "CFG_21 = 0x22");
  // Label index 26 is named CFG_30, so past index 25 the label indices no longer match CFG
  // numbers.
  EXPECT_EQ(config_.label(kPassword), "CFG_30 = 0xff");
  EXPECT_FALSE(std::filesystem::exists(parameters_.path())) << "loading never creates the file";
}

TEST_F(Mcu04Test, ConfigurationPageShowsOnlyTheUserByteAndPassword) {
  // Of the configuration page, only the CFG0 boxes and the password edit are visible, and loading
  // again reveals nothing hidden.
  for (const int id : {1599, 1600, 1601, 1602, 1603, 1362}) EXPECT_TRUE(config_.control(id).visible) << id;
  for (const int id : {1606, 1614, 1628, 1630, 1581, 1637, 1591, 1676, 1677, 1682})
    EXPECT_FALSE(config_.control(id).visible) << id;
  EXPECT_FALSE(config_.save_button_visible());
  config_.LoadSettings(parameters_);
  EXPECT_FALSE(config_.control(1606).visible);
}

TEST_F(Mcu04Test, TrimDefaultsWithoutParametersIni) {
  // The trim page starts CFG21..CFG23 at 0x60, 0x6D and 0x08, not at the configuration page's
  // 0x22, 0x6A and 0x28.
  EXPECT_EQ(trim_.label(10), "CFG_21 = 0x60");
  EXPECT_EQ(trim_.label(11), "CFG_22 = 0x6d");
  EXPECT_EQ(trim_.label(12), "CFG_23 = 0x08");
  EXPECT_EQ(trim_.label(kTrimPassword), "PASSWORD = 0xff");
  EXPECT_EQ(trim_.label(kTrimPldoReg), "LDOREG = 0x00");
  for (const int id : {1767, 1749, 1757, 1758, 1762, 1763, 1764, 1765, 1766}) EXPECT_FALSE(trim_.control(id).checked);
  // The first nineteen bytes are registers: CFG0, CFG1..CFG9, CFG21..CFG25, the three extra
  // registers and the password. The nineteen selection flags that follow are all cleared.
  EXPECT_EQ(
      trim_.TrimWriteBytes(),
      (std::vector<std::uint8_t>{0xFF, 1, 31, 63, 201, 45, 255, 63, 100, 127, 0x60, 0x6D, 0x08, 24, 0, 0, 0, 0, 0xFF,
                                 0,    0, 0,  0,  0,   0,  0,   0,  0,   0,   0,    0,    0,    0,  0, 0, 0, 0, 0}));
  EXPECT_EQ(Shown(trim_, 1580), " 不测试");
  EXPECT_EQ(Shown(trim_, 1568), "工作");
  EXPECT_EQ(trim_.control(1685).text, "2d");
  EXPECT_EQ(trim_.control(1686).text, "01");
  EXPECT_EQ(trim_.title(), "ZQ4902BMXX修调界面");
}

TEST_F(Mcu04Test, FieldCodesOfTheControls) {
  struct Case {
    bool trim;
    int control;
    int choice;  // entry, or 0/1 for a check box
    int byte;
    std::uint8_t value;
  };
  // Each case builds fresh pages from the absent file, so the expected byte is one field's code
  // placed into that register's default. For example, unchecking 1602 clears bit 3 of CFG0's 0xFF
  // to give 0xF7, and entry 0 of 1612 turns CFG4's 0xC9 into 0xC0. On the zero PLDO register,
  // choices 15, 7 and 1 give 0x0F, 0x70 and 0x80, so those fields sit in bits 3..0, 6..4 and 7.
  for (const Case& c : {
           Case{false, 1602, 0, 0, 0xF7},  // jtag_pd_wdt off
           Case{false, 1599, 0, 0, 0xFD},
           Case{false, 1601, 0, 0, 0xDF},
           Case{false, 1606, 0, 1, 0x00},
           Case{false, 1609, 16, 2, 0x10},
           Case{false, 1611, 32, 3, 0x20},
           Case{false, 1612, 0, 4, 0xC0},
           Case{false, 1613, 1, 4, 0xE9},
           Case{false, 1614, 0, 4, 0x09},
           Case{false, 1616, 23, 5, 0x37},
           Case{false, 1617, 0, 5, 0x0D},
           Case{false, 1620, 5, 6, 0x85},
           Case{false, 1619, 0, 6, 0x7F},
           Case{false, 1622, 32, 7, 0x20},
           Case{false, 1624, 11, 8, 0x6B},
           Case{false, 1625, 0, 8, 0x04},
           Case{false, 1626, 0, 9, 0x3F},
           Case{false, 1627, 0, 9, 0x5F},
           Case{false, 1628, 0, 9, 0x60},
           Case{false, 1630, 2, 10, 0x0A},
           Case{false, 1581, 0, 11, 0xFD},
           Case{false, 1582, 0, 11, 0xFE},
           Case{false, 1583, 1, 12, 0x01},
           Case{false, 1585, 18, 14, 0x12},
           Case{false, 1637, 0, 16, 0x00},
           Case{false, 1588, 1, 17, 0x01},
           Case{false, 1591, 254, 20, 0xFE},
           Case{true, 1589, 0, 0, 0xF7},
           Case{true, 1564, 0, 1, 0x00},
           Case{true, 1569, 1, 4, 0x49},
           Case{true, 1579, 0, 9, 0x60},
           Case{true, 1580, 6, kTrimTestReg, 0x06},
           Case{true, 1581, 1, kTrimTestReg, 0x08},
           Case{true, 1559, 1, kTrimTestReg, 0x10},
           Case{true, 1560, 1, kTrimTestReg, 0x20},
           Case{true, 1582, 4, kTrimOscReg, 0x04},
           Case{true, 1583, 1, kTrimOscReg, 0x08},
           Case{true, 1561, 1, kTrimOscReg, 0x10},
           Case{true, 1562, 1, kTrimOscReg, 0x20},
           Case{true, 1584, 15, kTrimPldoReg, 0x0F},
           Case{true, 1585, 7, kTrimPldoReg, 0x70},
           Case{true, 1586, 1, kTrimPldoReg, 0x80},
       }) {
    Mcu04ConfigPage config;
    Mcu04TrimPage trim;
    // Both branches of the conditional need one type, so the trim page is cast to the shared base,
    // and the byte index then follows that page's own layout.
    ChipPage& page = c.trim ? static_cast<ChipPage&>(trim) : config;
    page.LoadSettings(parameters_);
    Choose(page, c.control, c.choice);
    // class_name in the message tells the two pages apart when a case fails.
    EXPECT_EQ(page.byte(c.byte), c.value) << page.model().class_name << " " << c.control << " choice " << c.choice;
  }
}

TEST_F(Mcu04Test, HexEditsStoreTheirPartOfTheByte) {
  struct Case {
    bool trim;
    int edit;
    const char* text;
    int byte;
    std::uint8_t value;
  };
  // Each hex edit replaces only its own bits. With CFG22 at 0x6A, "0" in 1677 clears 0x40 to leave
  // 0x2A, and "1FE" ends the same way. "1ab" in 1676 keeps its low byte 0xAB. Unparseable "zz" in
  // 1678 counts as zero, leaving only the 0x40 bit. The password edit lands at index 26 on the
  // configuration page but at index 18 on the trim page.
  for (const Case& c : {
           Case{false, 1677, "0", 22, 0x2A},    // TMODE1[8] is bit 6
           Case{false, 1677, "1FE", 22, 0x2A},  // only bit 0 of the value counts
           Case{true, 1684, "0", 11, 0x2D},
           Case{true, 1684, "1FF", 11, 0x6D},
           Case{false, 1678, "7F", 22, 0x7F},
           Case{false, 1678, "zz", 22, 0x40},
           Case{false, 1679, "2", 23, 0x10},
           Case{false, 1680, "f", 23, 0x2F},
           Case{true, 1686, "7", 12, 0x38},
           Case{false, 1676, "1ab", 21, 0xAB},
           Case{true, 1683, "1ab", 10, 0xAB},
           Case{false, 1681, "5", 24, 0x05},
           Case{true, 1689, "c3", 14, 0xC3},
           Case{false, 1362, "5a", kPassword, 0x5A},
           Case{true, 1362, "5a", kTrimPassword, 0x5A},
       }) {
    Mcu04ConfigPage config;
    Mcu04TrimPage trim;
    ChipPage& page = c.trim ? static_cast<ChipPage&>(trim) : config;
    page.LoadSettings(parameters_);
    page.SetText(c.edit, c.text);
    EXPECT_EQ(page.byte(c.byte), c.value) << page.model().class_name << " " << c.edit << " " << c.text;
  }
}

TEST_F(Mcu04Test, LabelsChangeFormatAfterAnEditAndBackOnLoad) {
  // An edit switches the affected labels to a second naming scheme, so CFG_0 becomes CFG0 and
  // CFG_30 becomes PW_REG.
  config_.Check(1602, false);
  config_.SetText(1362, "5a");
  config_.Check(1582, false);  // CFG11 keeps its two blanks after a change
  // This is 0xFF with bit 3 cleared by unchecking 1602.
  EXPECT_EQ(config_.label(0), "CFG0 = 0xf7");
  EXPECT_EQ(config_.label(kPassword), "PW_REG = 0x5a");
  EXPECT_EQ(config_.label(11), "CFG_11 =  0xfe");

  // On the trim page, unchecking 1563 clears bit 1 of CFG0 to give 0xfd, and the extra registers
  // take their *_REG names, while index 3 keeps its CFG_ form.
  trim_.Check(1563, false);
  trim_.Check(1559, true);
  trim_.Check(1561, true);
  trim_.Select(1586, 1);
  trim_.SetText(1362, "01");
  trim_.Select(1566, 0);
  const std::pair<int, const char*> changed[] = {{0, "CFG0 = 0xfd"},
                                                 {kTrimTestReg, "TEST_REG = 0x10"},
                                                 {kTrimOscReg, "OSC_REG = 0x10"},
                                                 {kTrimPldoReg, "PLDO_REG = 0x80"},
                                                 {kTrimPassword, "PW_REG = 0x01"},
                                                 {3, "CFG_3 = 0x00"}};
  for (const auto& [index, text] : changed) EXPECT_EQ(trim_.label(index), text);

  // An empty string from Save means success. The reload then brings back the load-time names while
  // keeping the values.
  ASSERT_EQ(trim_.Save(parameters_), "");
  trim_.LoadSettings(parameters_);
  const std::pair<int, const char*> loaded[] = {{0, "CFG_0 = 0xfd"},
                                                {kTrimTestReg, "TESTREG = 0x10"},
                                                {kTrimOscReg, "OSCREG = 0x10"},
                                                {kTrimPldoReg, "LDOREG = 0x80"},
                                                {kTrimPassword, "PASSWORD = 0x01"}};
  for (const auto& [index, text] : loaded) EXPECT_EQ(trim_.label(index), text);
}

TEST_F(Mcu04Test, TrimSaveWritesEveryKeyInOrder) {
  // Unchecking 1589 turns CFG0 from 255 into 247, and entry 1 of 1569 turns CFG4 from 201 into 73.
  trim_.Check(1589, false);
  trim_.Select(1569, 1);
  // 1766 is the last flag and is saved as m_n_check_MCU04_ADT_PASS.
  trim_.Check(1766, true);
  ASSERT_EQ(trim_.Save(parameters_), "");
  // The comparison is exact, so key order matters. Each register's fields come before its byte,
  // CFG30 follows CFG9, CFG10..CFG20 do not appear, and the flags close the section.
  EXPECT_EQ(test_support::ReadFile(parameters_.path()),
            test_support::NativeNewlines(
                "[MCU04CFGS]\n"
                "m_cfg0_inf_wr_protect=1\nm_cfg0_jtag_pd_idle_mode=1\nm_cfg0_jtag_pd_wdt=0\nm_cfg0_wdtrst_wait=1\n"
                "m_cfg0_wdtrst_idle=1\nm_n_MCU04_CFG0=247\n"
                "m_cfg1_pd_xtal=1\nm_n_MCU04_CFG1=1\n"
                "m_cfg2_adjvref=31\nm_n_MCU04_CFG2=31\n"
                "m_cfg3_adjiref=63\nm_n_MCU04_CFG3=63\n"
                "m_cfg4_vd15ln=9\nm_cfg4_pdldocp=0\nm_cfg4_ldodrv=1\nm_n_MCU04_CFG4=73\n"
                "m_cfg5_vd15hn=13\nm_cfg5_ldovrefs=1\nm_n_MCU04_CFG5=45\n"
                "m_cfg6_osc1m=127\nm_cfg6_pdldoosc=1\nm_n_MCU04_CFG6=255\n"
                "m_cfg7_osc32k=63\nm_n_MCU04_CFG7=63\n"
                "m_cfg8_vd15ls=6\nm_cfg8_vd15hs=4\nm_n_MCU04_CFG8=100\n"
                "m_cfg9_borvrefsel=1\nm_cfg9_bgctrl=1\nm_cfg9_vreflp=31\nm_n_MCU04_CFG9=127\n"
                "m_n_MCU04_CFG30=255\n"
                "m_n_MCU04_CFG21=96\n"
                "data0_cfg22_tmode1=1\ndata0_cfg22_tmode2=45\nm_n_MCU04_CFG22=109\n"
                "data0_cfg23_tmode4=1\ndata0_cfg23_tmode3=0\nm_n_MCU04_CFG23=8\n"
                "m_n_MCU04_CFG24=24\n"
                "m_n_MCU04_CFG25=0\n"
                "m_testreg_adt_anatest=0\nm_testreg_adt_ldo1p5vrefsel=0\nm_testreg_adt_anatesten7=0\n"
                "m_testreg_adt_anatesten0=0\nm_n_MCU04_TESTREG=0\n"
                "m_oscreg_adt_testclksel=0\nm_oscreg_adt_testclken=0\nm_oscreg_adt_xtal32ken=0\n"
                "m_oscreg_adt_xtal12men=0\nm_n_MCU04_OSCREG=0\n"
                "m_pldoreg_adt_pgldotim=0\nm_pldoreg_adt_ldoload1=0\nm_pldoreg_adt_ldoload2=0\nm_n_MCU04_PLDOREG=0\n"
                "m_n_check_MCU04_ADT1=0\nm_n_check_MCU04_ADT2=0\nm_n_check_MCU04_ADT3=0\nm_n_check_MCU04_ADT4=0\n"
                "m_n_check_MCU04_ADT5=0\nm_n_check_MCU04_ADT6=0\nm_n_check_MCU04_ADT7=0\nm_n_check_MCU04_ADT8=0\n"
                "m_n_check_MCU04_ADT9=0\nm_n_check_MCU04_ADT21=0\nm_n_check_MCU04_ADT22=0\nm_n_check_MCU04_ADT23=0\n"
                "m_n_check_MCU04_ADT24=0\nm_n_check_MCU04_ADT25=0\nm_n_check_MCU04_TESTREG=0\n"
                "m_n_check_MCU04_OSCREG=0\nm_n_check_MCU04_PLDOREG=0\nm_n_check_MCU04_ADT_PASS=1\n"
                "m_n_check_MCU04_ADT_CFG0=0\n"));
}

TEST_F(Mcu04Test, TrimPageReloadsWhatItSaved) {
  trim_.Select(1565, 3);
  trim_.Check(1560, true);
  trim_.Select(1585, 5);
  trim_.SetText(1685, "11");
  trim_.SetText(1688, "9c");
  for (const int flag : {1767, 1752, 1763}) trim_.Check(flag, true);
  // The bytes are captured before saving so that the reloaded page must reproduce them exactly,
  // not just the visible controls.
  const std::vector<std::uint8_t> sent = trim_.TrimWriteBytes();
  ASSERT_EQ(trim_.Save(parameters_), "");

  Mcu04TrimPage reloaded;
  reloaded.LoadSettings(parameters_);
  EXPECT_EQ(reloaded.TrimWriteBytes(), sent);
  EXPECT_EQ(reloaded.control(1565).selection, 3);
  EXPECT_EQ(reloaded.control(1585).selection, 5);
  EXPECT_TRUE(reloaded.control(1560).checked);
  EXPECT_EQ(reloaded.control(1685).text, "11");
  EXPECT_EQ(reloaded.control(1688).text, "9c");
  EXPECT_TRUE(reloaded.control(1763).checked);
  // 1766 was never checked, so a reload must not turn it on.
  EXPECT_FALSE(reloaded.control(1766).checked);
}

TEST_F(Mcu04Test, SelectionFlagsFollowTheTrimBytesAndTouchNothingElse) {
  const std::vector<std::uint8_t> before = trim_.TrimWriteBytes();
  const std::pair<int, int> flags[] = {{1767, 0},  {1749, 1},  {1757, 9},  {1758, 10}, {1762, 14},
                                       {1764, 15}, {1765, 16}, {1763, 17}, {1766, 18}};
  // Checking a flag must set exactly its own byte to 1, and unchecking it must restore every byte,
  // so no flag shares a byte with a register or with another flag.
  for (const auto& [id, position] : flags) {
    trim_.Check(id, true);
    std::vector<std::uint8_t> expected = before;
    expected[static_cast<std::size_t>(kFlags + position)] = 1;
    EXPECT_EQ(trim_.TrimWriteBytes(), expected) << id;
    trim_.Check(id, false);
    EXPECT_EQ(trim_.TrimWriteBytes(), before) << id;
  }

  // The file is replaced, with CRLF line ends. ADT_PASS feeds flag position 18 and ADT9 feeds
  // position 9.
  dir_.Write("Parameters.ini", "[MCU04CFGS]\r\nm_n_check_MCU04_ADT_PASS=5\r\nm_n_check_MCU04_ADT9=0\r\n");
  trim_.LoadSettings(parameters_);
  EXPECT_EQ(trim_.TrimWriteBytes()[kFlags + 18], 1) << "a stored non-zero flag is a checked box";
  EXPECT_EQ(trim_.TrimWriteBytes()[kFlags + 9], 0);
}

TEST_F(Mcu04Test, TrimResultsReachTheConfigurationPageThroughTheFile) {
  config_.Check(1600, false);  // lives in the page only
  // Entry 0 of 1569 turns the trim page's CFG4 from 0xC9 into 0x09, which the configuration page
  // then shows as 1uA.
  trim_.Select(1569, 0);
  trim_.Select(1577, 11);
  trim_.SetText(1684, "0");
  trim_.SetText(1362, "a5");
  ASSERT_EQ(trim_.Save(parameters_), "");

  // Reloading replaces the configuration page's bytes with those the trim page saved.
  config_.LoadSettings(parameters_);
  EXPECT_EQ(config_.byte(4), 0x09);
  EXPECT_EQ(Shown(config_, 1614), "1uA");
  EXPECT_EQ(config_.byte(8), 0x6B);
  // "0" in the trim page's 1684 cleared bit 6 of 0x6D, and the same 0x2D arrives here, with 1677
  // showing 00.
  EXPECT_EQ(config_.byte(22), 0x2D);
  EXPECT_EQ(config_.control(1677).text, "00");
  EXPECT_EQ(config_.byte(21), 0x60) << "the trim page writes CFG21 with its own default";
  EXPECT_EQ(config_.byte(10), 15) << "no page writes CFG10..CFG20";
  EXPECT_EQ(config_.ConfigSecondStepBytes(), (std::vector<std::uint8_t>{0xFF, 0xA5}))
      << "loading replaces the unsaved user byte";
}

TEST_F(Mcu04Test, ConfigurationPageSavesNothing) {
  trim_.Check(1563, false);
  // The trim page writes the file first, so the configuration page has an existing file it could
  // alter.
  ASSERT_EQ(trim_.Save(parameters_), "");
  const std::string saved = test_support::ReadFile(parameters_.path());
  config_.Check(1599, true);
  config_.SetText(1362, "00");
  config_.Save(parameters_);
  // The file is byte-for-byte unchanged despite the checked box and the new password.
  EXPECT_EQ(test_support::ReadFile(parameters_.path()), saved);
}

TEST_F(Mcu04Test, StoredBytesWinOverTheirFieldsOnLoad) {
  // The stored tmode2 field 5 disagrees with the stored byte 106. The page shows the field but
  // keeps the byte, and ldodrv=9 lies beyond its list.
  dir_.Write("Parameters.ini",
             "[MCU04CFGS]\r\ndata0_cfg22_tmode2=5\r\nm_n_MCU04_CFG22=106\r\nm_cfg4_ldodrv=9\r\nm_n_MCU04_CFG4=7\r\n"
             "m_n_MCU04_CFG14=300\r\n");
  config_.LoadSettings(parameters_);
  EXPECT_EQ(config_.control(1678).text, "05");
  EXPECT_EQ(config_.byte(22), 106);
  EXPECT_EQ(config_.control(1614).selection, -1) << "an index beyond the list selects nothing";
  EXPECT_EQ(config_.byte(4), 7);
  // 300 is cut to its low byte, 44.
  EXPECT_EQ(config_.byte(14), 300 & 0xFF);
}

TEST_F(Mcu04Test, ValueListsHaveOneEntryPerFieldCode) {
  struct Case {
    int control;
    std::size_t size;
    const char* first;
    const char* last;
  };
  // Each list is checked by its size and both of its ends.
  for (const Case& c :
       {Case{1609, 32, "1.353", "1.369"}, Case{1611, 64, "130.3", "128.1"}, Case{1612, 24, "1.421", "1.681"},
        Case{1622, 64, "33.344", "32.569"}, Case{1624, 12, "1.414", "1.661"}, Case{1628, 32, "1.361", "1.374"},
        Case{1620, 128, "0", "127"}, Case{1637, 256, "0", "255"}}) {
    const auto& entries = config_.control(c.control).entries;
    ASSERT_EQ(entries.size(), c.size) << c.control;
    EXPECT_EQ(entries.front(), c.first);
    EXPECT_EQ(entries.back(), c.last);
  }
  // The value at index 32 lies far outside the span of the two ends, so these lists are not
  // ordered from first entry to last.
  EXPECT_EQ(config_.control(1611).entries[32], "97.7");
  EXPECT_EQ(config_.control(1622).entries[32], "1.991");
}

}  // namespace
}  // namespace workstation::chippages
