// The CTK parameter set: the 0xB6 layout, the file "修改" writes, and values
// as a user enters them.
#include "workstation/debugger/ctk_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/text/ascii_case.h"
#include "tests/support/temp_dir.h"
#include "workstation/debugger/ctk_fields.h"
#include "workstation/debugger/debug_texts.h"

namespace workstation::debugger {
namespace {

// Every field gets a different non-zero value, and the thresholds run 100, 101, …, so any byte or
// key written in the wrong place shows up.
CtkParameters Distinct() {
  CtkParameters ctk;
  ctk.CTK_RESO = 1;
  ctk.CTK_DS = 2;
  ctk.CTK_RV = 3;
  ctk.CTK_PRS = 4;
  ctk.CTK_Adaptive_EN = 1;
  ctk.CTK_Rb = 2;
  ctk.Set_Baseline = 0x1234;
  ctk.Set_SNopen = 0xA1B2C3D4;
  ctk.CTK_ADC = 5;
  ctk.CTK_DMS = 1;
  ctk.Chip_type = 3;
  ctk.Debug_Work = 1;
  ctk.ADC_OPEN = 0x9C;
  for (std::size_t i = 0; i < ctk.CTK_THRESHOLD.size(); ++i) ctk.CTK_THRESHOLD[i] = static_cast<std::uint8_t>(100 + i);
  return ctk;
}

TEST(CtkParameters, CommandLayoutPutsEverySettingInItsByte) {
  // The second argument is the byte that appears at OUT[2].
  const CtkCommandBytes bytes = CtkCommandParameters(Distinct(), 11);
  // The command's bytes begin at OUT[2], so OUT[index] is bytes[index − 2].
  const auto out = [&](std::size_t index) { return int{bytes[index - 2]}; };  // OUT[index]
  EXPECT_EQ(out(2), 11);
  // The 32 thresholds fill OUT[3..34], one byte each.
  for (std::size_t channel = 0; channel < 32; ++channel) EXPECT_EQ(out(3 + channel), 100 + int(channel)) << channel;
  const std::pair<std::size_t, int> singles[] = {
      {35, 1},    {36, 3},    {37, 2},    {38, 2},    {39, 4}, {40, 1},  // RESO RV Rb DS PRS Adaptive
      {41, 0xFF}, {42, 0xFF}, {43, 0xFF}, {44, 0xFF},                    // filler
      {45, 0x12}, {46, 0x34},                                            // Set_Baseline, high byte first
      {47, 1},    {48, 1},                                               // DMS, Debug_Work
      {49, 0xA1}, {50, 0xB2}, {51, 0xC3}, {52, 0xD4},                    // Set_SNopen, big-endian
      {53, 0x9C}, {54, 5},                                               // ADC_OPEN, ADC
      {55, 0},    {56, 0},    {57, 0},    {58, 0},    {59, 0}, {60, 3},  // zeros, package
  };
  for (const auto& [index, value] : singles) EXPECT_EQ(out(index), value) << "OUT[" << index << "]";
  // OUT[2..60] is 59 bytes.
  EXPECT_EQ(bytes.size(), 59U) << "OUT[61..64] are not the command's";
}

TEST(CtkParameters, Set_BaselineSendsItsLow16Bits) {
  CtkParameters ctk;
  ctk.Set_Baseline = 32768;
  const CtkCommandBytes bytes = CtkCommandParameters(ctk, 3);
  // 32768 is 0x8000: the high byte 0x80 comes first, then 0x00.
  EXPECT_EQ(bytes[45 - 2], 0x80);
  EXPECT_EQ(bytes[46 - 2], 0x00);
}

TEST(CtkParameters, SaveWritesTheSetInTheButtonsOrderWithTwentySevenThresholds) {
  test_support::TempDir dir;
  common::ini::PrivateProfile parameters(dir / "Parameters.ini");
  ASSERT_EQ(SaveCtkParameters(parameters, Distinct()), "");
  std::string expected =
      "[CTKParameters]\nCTK_RESO=1\nCTK_DS=2\nCTK_RV=3\nCTK_PRS=4\nCTK_Adaptive_EN=1\nCTK_Rb=2\n"
      "Set_Baseline=4660\nSet_SNopen=-1582119980\nCTK_ADC=5\nCTK_DMS=1\nChip_type=3\nDebug_Work=1\nADC_OPEN=156\n";
  // Only thresholds 0 to 26 are saved, although the set holds more.
  for (int channel = 0; channel < 27; ++channel) {
    expected += "CTK_THRESHOLD[" + std::to_string(channel) + "]=" + std::to_string(100 + channel) + "\n";
  }
  std::string written = test_support::ReadFile(parameters.path());
  // Carriage returns are dropped, so the comparison does not depend on the file's line ends.
  std::erase(written, '\r');
  EXPECT_EQ(written, expected);
}

TEST(CtkFields, ValuesAreTakenAsTheirControlsTakeThem) {
  struct Case {
    const char* key;
    const char* value;
    std::int64_t stored;
  };
  // Fields are read as their controls read them. "0x" and bare hex or decimal both parse. A combo
  // label stores its index ("20K" stores 1, "SOP8" stores 3). Debug_Work stores the opposite of
  // the digit entered. Keys match regardless of case ("ctk_ds").
  for (const auto& [key, value, stored] : {
           Case{"CTK_RESO", "0x07", 7},
           Case{"CTK_RESO", "5", 5},
           Case{"CTK_PRS", "0x0a", 10},
           Case{"CTK_Rb", "20K", 1},
           Case{"CTK_Rb", "3", 3},
           Case{"CTK_Adaptive_EN", "使能", 1},
           Case{"Chip_type", "SOP8", 3},
           Case{"Chip_type", "SOP16", 1},
           Case{"Chip_type", "2", 2},
           Case{"Debug_Work", "1", 0},
           Case{"Debug_Work", "0", 1},
           Case{"CTK_DMS", "1", 1},
           Case{"Set_Baseline", "32768", 32768},
           Case{"Set_SNopen", "FFFFFFFF", 0xFFFFFFFF},
           Case{"Set_SNopen", "00ff", 0xFF},
           Case{"ADC_OPEN", "a5", 0xA5},
           Case{"ctk_ds", "0x08", 8},
       }) {
    CtkParameters ctk;
    EXPECT_EQ(AssignCtkValue(ctk, key, value), "") << key << '=' << value;
    // The field is found by the same case-insensitive key match, so "ctk_ds" reaches CTK_DS.
    const auto field = std::find_if(CtkFields().begin(), CtkFields().end(), [&](const CtkField& candidate) {
      return common::text::EqualsIgnoringCase(candidate.access.key, key);
    });
    ASSERT_NE(field, CtkFields().end());
    // The value is read back through the field's own accessor, so the test checks what is stored,
    // not what was typed.
    EXPECT_EQ(field->access.get(ctk), stored) << key << '=' << value;
  }
}

TEST(CtkFields, RefusedValuesChangeNothing) {
  for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
           {"CTK_RESO", "0x08"},
           {"CTK_Rb", "25K"},
           {"Chip_type", "0"},
           {"Set_Baseline", "32769"},
           {"Set_Baseline", "-1"},
           {"Set_SNopen", "123456789"},
           {"ADC_OPEN", "1FF"},
           {"ADC_OPEN", "zz"},
           {"CTK_GAIN", "1"},
       }) {
    // Each case starts from a fresh Distinct(), so one refused value cannot hide another's side
    // effect.
    CtkParameters ctk = Distinct();
    EXPECT_NE(AssignCtkValue(ctk, key, value), "") << key << '=' << value;
    // An unknown key (CTK_GAIN) or a value out of range must leave every field as it was.
    EXPECT_EQ(ctk, Distinct()) << key << '=' << value;
  }
}

// The panel as it is set up: labels in the page's order, every combo at the
// index of its value, the edits in their formats.
TEST(CtkFields, PanelSetUpShowsTheValuesAsTheirControlsDo) {
  struct Case {
    const char* label;
    int zero_index;      // entry shown at the program's start, every value 0
    int distinct_index;  // with Distinct()
    const char* zero_text;
    const char* distinct_text;
  };
  const Case cases[] = {
      {"RESO", 0, 1, "", ""},          {"DS", 0, 2, "", ""},
      {"REF", 0, 3, "", ""},           {"PRS", 0, 4, "", ""},
      {"自适应", 0, 1, "", ""},        {"Rb", 0, 2, "", ""},
      {"适应线", -1, -1, "0", "4660"}, {"开启通道0X", -1, -1, "00000000", "A1B2C3D4"},
      {"ADC_RESO", 0, 5, "", ""},      {"同步", 0, 1, "", ""},
      {"封装", 0, -1, "", ""},  // "SOP8" stores 3, one past the last entry's index
      {"调试", 0, 1, "", ""},          {"ADC_EN  0X", -1, -1, "00", "9C"},
  };
  // One case per field, in the same order as CtkFields().
  ASSERT_EQ(CtkFields().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const CtkField& field = CtkFields()[i];
    const Case& c = cases[i];
    SCOPED_TRACE(c.label);
    EXPECT_EQ(field.label, c.label);
    // A combo is checked by the entry index it shows, with −1 meaning no entry. An edit is checked
    // by its text.
    if (field.entry == CtkEntry::kCombo) {
      EXPECT_EQ(SetUpEntryIndex(field, CtkParameters{}), c.zero_index);
      EXPECT_EQ(SetUpEntryIndex(field, Distinct()), c.distinct_index);
    } else {
      EXPECT_EQ(SetUpText(field, CtkParameters{}), c.zero_text);
      EXPECT_EQ(SetUpText(field, Distinct()), c.distinct_text);
    }
  }
}

TEST(CtkFields, ThresholdsOfEveryChannelTakeABytesWorth) {
  CtkParameters ctk;
  EXPECT_EQ(AssignCtkValue(ctk, "CTK_THRESHOLD[0]", "255"), "");
  // Index 31, the last held threshold, is accepted.
  EXPECT_EQ(AssignCtkValue(ctk, "CTK_THRESHOLD[31]", "7"), "") << "held and sent, though not saved";
  EXPECT_EQ(AssignCtkValue(ctk, "CTK_THRESHOLD[5]", "256"), texts::kThresholdRange);
  EXPECT_EQ(AssignCtkValue(ctk, "CTK_THRESHOLD[5]", "-1"), texts::kThresholdRange);
  // Index 32 is past the thresholds held, so it is refused.
  EXPECT_NE(AssignCtkValue(ctk, "CTK_THRESHOLD[32]", "1"), "");
  EXPECT_EQ(ctk.CTK_THRESHOLD[0], 255);
  EXPECT_EQ(ctk.CTK_THRESHOLD[31], 7);
  // Both refused assignments to index 5 left its starting 0 in place.
  EXPECT_EQ(ctk.CTK_THRESHOLD[5], 0) << "the previous threshold stays";
}

}  // namespace
}  // namespace workstation::debugger
