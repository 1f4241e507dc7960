/*
 * Describes the two ZQ3106-family pages as data and builds them for both rows of kVariants.
 * ConfigModel and TrimModel give each page its bytes, labels and the bit writes of every control.
 * ConfigBindings and TrimBindings give, per variant row, the INI keys each page loads and saves,
 * and the constructors hand models and bindings to the variant page classes. One builder puts the
 * four whole-byte trims on CFG1..CFG4 of the configuration page and on bytes 0..3 of the trim
 * page. Both pages read those trims and bytes from the variant's configuration section, so they
 * share the stored values.
 */
#include "workstation/chippages/families/zq3106.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/text/format.h"
#include "workstation/chippages/families/zq3106_lists.h"
#include "workstation/chippages/page_builder.h"

namespace workstation::chippages {
namespace {

enum ConfigByte { kCfg0, kCfg1, kCfg2, kCfg3, kCfg4, kCfg5, kCfg6, kCfg7, kCfg8, kCfg9 };
enum ConfigControl {
  kInf = 1271,
  kMain = 1272,
  kRb = 1273,
  kBandGap = 1274,
  kKhz32 = 1275,
  kOsc = 1276,
  kFlash = 1277,
  kLed = 1278,
  kEeprom = 1279,
  kAdcAh = 1280,
  kAdcAl = 1282,
  kAdcB = 1283,
};
// Trim byte i is stored under the key of CFG(i+1) (see TrimBindings), so kTrim1..kTrim4 stand for
// CFG1..CFG4.
enum TrimByte { kTrim1, kTrim2, kTrim3, kTrim4, kOscReg };
enum TrimControl {
  kTrimRb = 1312,
  kTrimBandGap = 1313,
  kTrimKhz32 = 1314,
  kTrimOsc = 1315,
  kCurrentTest = 1316,
  kRbTest = 1317,
  kTestClock = 1318,
  kClockSource = 1319,
};

// Type 5 keeps the sections named after ZQ3106 and type 7 those named after
// ZQ3107: settings already stored depend on this pairing.
constexpr std::array<VariantRow, 2> kVariants = {{
    {5, "ZQ3105/3154/3107配置字界面", "ZQ3105修调界面", "ZQ3106CFGS", "ZQ3106ADTS", 6, 0},
    {7, "ZQ3106配置字界面", "ZQ3106修调界面", "ZQ3107CFGS", "ZQ3107ADTS", 7, 1},
}};

// Every handler of a byte's fields also clears the byte's unowned high bits
// (CFG0 7..2, CFG5 7..3, OSC_REG 7..5), which the chip reserves.

const std::vector<std::string> kTestEntries = {"测试", "不测试"};

// The whole-byte trims the two pages share, on the bytes each page keeps them in.
std::vector<ControlModel> TrimControls(std::array<int, 4> ids, int rb_byte) {
  // Entry i writes i over the whole byte, so the list sizes 32, 32, 64 and 256 bound the values
  // each combo can give; the last ADJ_32k entry, 63, writes 0x3F.
  return {
      Combo(ids[0], "ADJ_RB", zq3106::ResistorList(), FieldChoices(rb_byte, 0xFF, 32, EntryCode)),
      Combo(ids[1], "ADJ_BG", zq3106::BandGapList(), FieldChoices(rb_byte + 1, 0xFF, 32, EntryCode)),
      Combo(ids[2], "ADJ_32k(kHz)", zq3106::Khz32List(), FieldChoices(rb_byte + 2, 0xFF, 64, EntryCode)),
      Combo(ids[3], "ADJ_OSC(MHz)", zq3106::RatioList(), FieldChoices(rb_byte + 3, 0xFF, 256, EntryCode)),
  };
}

PageModel ConfigModel() {
  PageModel model{.class_name = "CZQ3106Confg", .dialog_id = 173, .title = "ZQ3106配置字界面", .title_id = 1328};
  model.save_button_id = 1281;
  // Label ids step by three from 1284, so CFG9's label is 1311; every label except CFG0's is a
  // trim field, hidden until trim mode was left.
  for (int i = 0; i < 10; ++i) {
    // Format fills in the index and keeps %02x for the byte value, e.g. "CFG_3 = 0x%02x".
    const std::string format = common::text::Format("CFG_%d = 0x%%02x", i);
    model.bytes.push_back({"CFG" + std::to_string(i), 1284 + 3 * i, format, format, i != kCfg0});
  }
  // Main read protection is inverted: checking it clears bit 0, and leaving it unchecked sets it.
  model.controls = {
      CheckBox(kInf, "inf写擦除保护", AlsoClearing(BitChoices(kCfg0, 0x02), 0xFC)),
      CheckBox(kMain, "Main读保护", AlsoClearing(BitChoices(kCfg0, 0x01, false), 0xFC)),
  };
  // With rb_byte = kCfg1, ADJ_RB, ADJ_BG, ADJ_32k and ADJ_OSC land on CFG1..CFG4.
  for (ControlModel& trim : TrimControls({kRb, kBandGap, kKhz32, kOsc}, kCfg1))
    model.controls.push_back(TrimField(std::move(trim)));
  for (ControlModel control : {
           // The Flash combo has no choices, so it writes no byte and joins the CFG4 group in the
           // layout; CFG6 has no control, and the hex edits take whole bytes CFG7..CFG9.
           Combo(kFlash, "Flash容量", {"16kByte", "32kByte"}, {}),
           CheckBox(kLed, "LED_SEL", AlsoClearing(BitChoices(kCfg5, 0x04), 0xF8)),
           CheckBox(kEeprom, "EEPROM_SEL", AlsoClearing(BitChoices(kCfg5, 0x02), 0xF8)),
           HexEdit(kAdcAh, "ADC_AH      0x", {kCfg7}),
           HexEdit(kAdcAl, "ADC_AL      0x", {kCfg8}),
           HexEdit(kAdcB, "ADC_B       0x", {kCfg9}),
       }) {
    model.controls.push_back(TrimField(std::move(control)));
  }
  return model;
}

PageModel TrimModel() {
  PageModel model{.class_name = "CZQ3106Adt", .dialog_id = 174, .title = "ZQ3106修调界面", .title_id = 1329};
  model.save_button_id = 1320;
  for (int i = 0; i < 4; ++i) {
    const std::string format = common::text::Format("CFG_%d = 0x%%02x", i + 1);
    model.bytes.push_back({"CFG" + std::to_string(i + 1), 1321 + i, format, format});
  }
  model.bytes.push_back({"OSC_REG", 1325, "OSC_REG = 0x%02x", "OSC_REG = 0x%02x"});
  // Here rb_byte = kTrim1, so the same four trims land on trim bytes 0..3.
  model.controls = TrimControls({kTrimRb, kTrimBandGap, kTrimKhz32, kTrimOsc}, kTrim1);
  for (ControlModel control : {
           Combo(kCurrentTest, "CSD_I_TEST", kTestEntries, BitChoices(kOscReg, 0x10)),
           Combo(kRbTest, "CSD_RB_TEST", kTestEntries, BitChoices(kOscReg, 0x08)),
           Combo(kTestClock, "TEST_CLK_EN", {"不输出", "输出"}, BitChoices(kOscReg, 0x04)),
           Combo(kClockSource, "CLK_SEL", {"OSC_1M", "OSC_32k", "2M/12", "外部32k"},
                 FieldChoices(kOscReg, 0x03, 4, EntryCode)),
       }) {
    // The test combos own one bit each, with entry 0 clearing it and entry 1 setting it; CLK_SEL's
    // entry i writes i into bits 1..0.
    control.choices = AlsoClearing(std::move(control.choices), 0xE0);
    model.controls.push_back(std::move(control));
  }
  return model;
}

using S = Binding::Source;

// Key and default of each trim choice, in the order both pages read them.
std::vector<Binding> TrimChoiceBindings(const VariantRow& variant, std::array<int, 4> ids) {
  // The trims use the configuration section on both pages, so a trim saved on either page is what
  // the other loads.
  const char* section = variant.config_section;
  return {{{section, "m_com_ZQ3106_adjrb", 31}, S::kSelection, ids[0]},
          {{section, "m_com_ZQ3106_adjbg", 31}, S::kSelection, ids[1]},
          {{section, "m_com_ZQ3106_adj32k", 63}, S::kSelection, ids[2]},
          {{section, "m_com_ZQ3106_adjosc", 255}, S::kSelection, ids[3]}};
}

IniKey CfgKey(const VariantRow& variant, int index) {
  // The trim defaults 31, 31, 63 and 255 are the last entry of each list, matching
  // TrimChoiceBindings. CFG0's 3 matches its boxes' defaults: inf checked sets 0x02 and Main
  // unchecked sets 0x01. index must lie in 0..9.
  const std::array<std::int32_t, 10> defaults = {3, 31, 31, 63, 255, variant.cfg5_default, 255, 255, 255, 255};
  return {variant.config_section, "m_n_ZQ3106_CFG" + std::to_string(index), defaults[static_cast<std::size_t>(index)]};
}

std::vector<Binding> ConfigBindings(const VariantRow& variant) {
  const char* section = variant.config_section;
  // Control keys come first and the ten CFG bytes last; the Flash combo has no key.
  std::vector<Binding> bindings = {{{section, "m_check_ZQ3106_inf", 1}, S::kCheck, kInf},
                                   {{section, "m_check_ZQ3106_main", 0}, S::kCheck, kMain}};
  for (const Binding& binding : TrimChoiceBindings(variant, {kRb, kBandGap, kKhz32, kOsc})) bindings.push_back(binding);
  bindings.push_back({{section, "m_check_ZQ3106_led", 1}, S::kCheck, kLed});
  bindings.push_back({{section, "m_check_ZQ3106_eeprom", 1}, S::kCheck, kEeprom});
  for (int i = kCfg0; i <= kCfg9; ++i) bindings.push_back({CfgKey(variant, i), S::kByte, i});
  return bindings;
}

std::vector<Binding> TrimBindings(const VariantRow& variant) {
  const char* section = variant.trim_section;
  // Only OSC_REG and its four combos use the trim section; the trims and trim bytes 0..3 use
  // configuration keys.
  auto bindings = TrimChoiceBindings(variant, {kTrimRb, kTrimBandGap, kTrimKhz32, kTrimOsc});
  bindings.push_back({{section, "m_com_ZQ3106_Adtitest", 1}, S::kSelection, kCurrentTest});
  bindings.push_back({{section, "m_com_ZQ3106_Adtrbtest", 1}, S::kSelection, kRbTest});
  bindings.push_back({{section, "m_com_ZQ3106_Adtclken", 0}, S::kSelection, kTestClock});
  bindings.push_back({{section, "m_com_ZQ3106_Adtclksel", 0}, S::kSelection, kClockSource});
  // Trim byte 0 is stored under m_n_ZQ3106_CFG1 with default 31.
  for (int i = kTrim1; i <= kTrim4; ++i) bindings.push_back({CfgKey(variant, i + 1), S::kByte, i});
  // 0x18 sets bits 4 and 3, agreeing with the selections above: both test combos on entry 1 (bit
  // set), TEST_CLK_EN and CLK_SEL on entry 0.
  bindings.push_back({{section, "m_n_ZQ3106_ADTCFG4", 0x18}, S::kByte, kOscReg});
  return bindings;
}

}  // namespace

// The protected ids are the two CFG0 boxes and the Flash combo.
Zq3106ConfigPage::Zq3106ConfigPage()
    : ProtectedVariantConfigPage(ConfigModel(), ConfigVariants(kVariants, ConfigBindings), {kInf, kMain, kFlash}) {}

Zq3106TrimPage::Zq3106TrimPage() : VariantTrimPage(TrimModel(), TrimVariants(kVariants, TrimBindings)) {}

}  // namespace workstation::chippages
