/*
 * Builds the pages shared by chip types 3, 4 and 6. The models here fix the controls and bytes.
 * The page titles, INI sections, CFG5 default and Flash容量 entry come per type from kVariants,
 * whose rows ConfigBindings and TrimBindings turn into binding lists. TrimControls and
 * TrimChoiceBindings build the trim choices once and place them on CFG1..CFG4 of the configuration
 * page or on bytes 0..3 of the trim page; both sets are bound to the same keys in the type's
 * configuration section.
 */
#include "workstation/chippages/families/zq3103.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/text/format.h"
#include "workstation/chippages/families/zq3103_lists.h"
#include "workstation/chippages/page_builder.h"

namespace workstation::chippages {
namespace {

enum ConfigByte { kCfg0, kCfg1, kCfg2, kCfg3, kCfg4, kCfg5, kCfg6, kCfg7, kCfg8, kCfg9 };
enum ConfigControl {
  kInf = 1190,
  kMain = 1191,
  kRbTest = 1192,
  kRb = 1193,
  kBandGap = 1194,
  kTrimKhz = 1195,
  kOsc = 1196,
  kLowPower = 1197,
  kAdcOn = 1198,
  kFlash = 1200,
  kAdcAh = 1201,
  kAdcAl = 1202,
  kAdcB = 1203,
};
enum TrimByte { kTrim1, kTrim2, kTrim3, kTrim4, kOscReg };
enum TrimControl {
  kTrimRbTest = 1235,
  kTrimRb = 1236,
  kTrimBandGap = 1237,
  kTrimTrimKhz = 1238,
  kTrimOsc = 1239,
  kTestClock = 1240,
  kTestClockSource = 1241,
};

// One row per type: type 4 defaults CFG5 to 7 and shows 32kByte, while types 3 and 6 default it to
// 5 and show 16kByte.
constexpr std::array<VariantRow, 3> kVariants = {{
    {3, "ZQ3150配置字界面", "ZQ3150修调界面", "ZQ3150CFGS", "ZQ3150ADTS", 5, 0},
    {4, "ZQ3160配置字界面", "ZQ3160修调界面", "ZQ3103/3160CFGS", "ZQ3103/3160ADTS", 7, 1},
    {6, "ZQ3105W/3103配置字界面", "ZQ3105W/3103修调界面", "ZQ3105CFGS", "ZQ3105ADTS", 5, 0},
}};

// Every handler of a byte's fields also clears the byte's unowned high bits
// (CFG0 7..2, CFG1 7..6, CFG5 7..3, OSC_REG 7..3), which the chip reserves.
std::uint8_t ResistorCode(std::size_t entry) { return static_cast<std::uint8_t>(entry ^ 0x17); }
// The default entry 20 gives 0x1F, as ResistorCode's default entry 8 also does.
std::uint8_t BandGapCode(std::size_t entry) { return static_cast<std::uint8_t>(entry ^ 0x0B); }

const std::vector<std::string> kTestEntries = {"测试", "不测试"};
const std::vector<std::string> kFlashEntries = {"16kByte", "32kByte"};

// The trims the two pages share, on the bytes each page keeps them in.
std::vector<ControlModel> TrimControls(std::array<int, 5> ids, int rb_byte) {
  // ADJ_RB's mask 0xDF covers every bit but bit 5, which RB_TEST owns; the test-clock source in
  // TrimModel uses 0xFB the same way around bit 2. ADJ_OSC shifts its entry left by one, so entry
  // 5 writes 0x0A and the written bit 0 is always zero.
  const int bg_byte = rb_byte + 1;
  const int khz_byte = rb_byte + 2;
  const int osc_byte = rb_byte + 3;
  return {
      Combo(ids[0], "CSD_RB_TEST", kTestEntries, AlsoClearing(BitChoices(rb_byte, 0x20), 0xC0)),
      Combo(ids[1], "ADJ_RB", zq3103::ResistorList(), FieldChoices(rb_byte, 0xDF, 32, ResistorCode)),
      Combo(ids[2], "ADJ_BG", zq3103::BandGapList(), FieldChoices(bg_byte, 0xFF, 32, BandGapCode)),
      Combo(ids[3], "ADJ_TRIM(KHz)", zq3103::TrimList(), FieldChoices(khz_byte, 0xFF, 32, EntryCode)),
      Combo(ids[4], "ADJ_OSC(MHz)", zq3103::RatioList(),
            FieldChoices(osc_byte, 0xFF, 128, [](std::size_t entry) { return static_cast<std::uint8_t>(entry << 1); })),
  };
}

PageModel ConfigModel() {
  PageModel model{.class_name = "CZQ3103Confg", .dialog_id = 145, .title = "ZQ3103/3160配置字界面", .title_id = 1255};
  model.save_button_id = 1204;
  const int labels[] = {1205, 1209, 1212, 1227, 1228, 1229, 1231, 1230, 1232, 1233};
  for (int i = 0; i < 10; ++i) {
    const std::string format = common::text::Format("CFG_%d = 0x%%02x", i);
    model.bytes.push_back({"CFG" + std::to_string(i), labels[i], format, format, i != kCfg0});
  }
  // inf and main write CFG0 bits 1 and 0, and both clear bits 7..2.
  model.controls = {
      CheckBox(kInf, "inf写擦除保护", AlsoClearing(BitChoices(kCfg0, 0x02), 0xFC)),
      CheckBox(kMain, "main读保护", AlsoClearing(BitChoices(kCfg0, 0x01, false), 0xFC)),
  };
  for (ControlModel& trim : TrimControls({kRbTest, kRb, kBandGap, kTrimKhz, kOsc}, kCfg1))
    model.controls.push_back(TrimField(std::move(trim)));
  // Low power and AD write CFG5 bits 2 and 0. Flash容量 has no choices and writes no byte; the
  // variant's flash_entry sets what it shows. CFG6 has no control.
  for (ControlModel control : {
           CheckBox(kLowPower, "开启低功耗", AlsoClearing(BitChoices(kCfg5, 0x04), 0xF8)),
           CheckBox(kAdcOn, "开启AD功能", AlsoClearing(BitChoices(kCfg5, 0x01), 0xF8)),
           Combo(kFlash, "Flash容量", kFlashEntries, {}),
           HexEdit(kAdcAh, "ADC_AH   0x", {kCfg7}),
           HexEdit(kAdcAl, "ADC_AL   0x", {kCfg8}),
           HexEdit(kAdcB, "ADC_B    0x", {kCfg9}),
       }) {
    model.controls.push_back(TrimField(std::move(control)));
  }
  // The model has no load or save lists; ConfigBindings supplies them per type through
  // ConfigVariants.
  return model;
}

PageModel TrimModel() {
  PageModel model{.class_name = "CZQ3103Adt", .dialog_id = 147, .title = "ZQ3103/3160修调界面", .title_id = 1256};
  model.save_button_id = 1242;
  for (int i = 0; i < 4; ++i) {
    const std::string format = common::text::Format("CFG_%d = 0x%%02x", i);
    // Names the bytes CFG1..CFG4 under the labels CFG_0..CFG_3, with label ids 1243..1246.
    model.bytes.push_back({"CFG" + std::to_string(i + 1), 1243 + i, format, format});
  }
  model.bytes.push_back({"OSC_REG", 1247, "OSC_REG = 0x%02x", "OSC_REG = 0x%02x"});
  model.controls = TrimControls({kTrimRbTest, kTrimRb, kTrimBandGap, kTrimTrimKhz, kTrimOsc}, kTrim1);
  model.controls.push_back(
      Combo(kTestClock, "测试时钟", {"不输出", "输出"}, AlsoClearing(BitChoices(kOscReg, 0x04), 0xF8)));
  model.controls.push_back(Combo(kTestClockSource, "测试时钟选择", {"OSC_1M", "OSC_RC", "2M", "OSC_XTAL"},
                                 FieldChoices(kOscReg, 0xFB, 4, EntryCode)));
  return model;
}

using S = Binding::Source;

// Key and default of each trim choice, in the order both pages read them.
std::vector<Binding> TrimChoiceBindings(const VariantRow& variant, std::array<int, 5> ids) {
  // The trim page also reads these keys from the configuration section, so both pages share one
  // stored choice per type.
  const char* section = variant.config_section;
  return {{{section, "m_com_ZQ3103_Rbtest", 1}, S::kSelection, ids[0]},
          {{section, "m_com_ZQ3103_Rb", 8}, S::kSelection, ids[1]},
          {{section, "m_com_ZQ3103_Bg", 20}, S::kSelection, ids[2]},
          {{section, "m_com_ZQ3103_Trim", 31}, S::kSelection, ids[3]},
          {{section, "m_com_ZQ3103_Osc", 254}, S::kSelection, ids[4]}};
}

IniKey CfgKey(const VariantRow& variant, int index) {
  // Only CFG5's default varies by type: for type 4, index 5 gives 7. The index must be in 0..9.
  const std::array<std::int32_t, 10> defaults = {3, 63, 31, 31, 254, variant.cfg5_default, 255, 255, 255, 255};
  return {variant.config_section, "m_n_ZQ3103_CFG" + std::to_string(index), defaults[static_cast<std::size_t>(index)]};
}

std::vector<Binding> ConfigBindings(const VariantRow& variant) {
  const char* section = variant.config_section;
  std::vector<Binding> bindings = {{{section, "m_check_ZQ3103_inf", 1}, S::kCheck, kInf},
                                   {{section, "m_check_ZQ3103_main", 0}, S::kCheck, kMain}};
  for (const Binding& binding : TrimChoiceBindings(variant, {kRbTest, kRb, kBandGap, kTrimKhz, kOsc}))
    bindings.push_back(binding);
  bindings.push_back({{section, "m_check_ZQ3103_Lp", 1}, S::kCheck, kLowPower});
  bindings.push_back({{section, "m_check_ZQ3103_Ad", 1}, S::kCheck, kAdcOn});
  for (int i = kCfg0; i <= kCfg9; ++i) bindings.push_back({CfgKey(variant, i), S::kByte, i});
  return bindings;
}

std::vector<Binding> TrimBindings(const VariantRow& variant) {
  const char* section = variant.trim_section;
  auto bindings = TrimChoiceBindings(variant, {kTrimRbTest, kTrimRb, kTrimBandGap, kTrimTrimKhz, kTrimOsc});
  bindings.push_back({{section, "m_com_ZQ3103_Adten", 0}, S::kSelection, kTestClock});
  bindings.push_back({{section, "m_com_ZQ3103_Adtclk", 0}, S::kSelection, kTestClockSource});
  // Trim byte i reads the configuration key CFG(i+1), so byte 0 is m_n_ZQ3103_CFG1 with default
  // 63; only OSC_REG uses the trim section.
  for (int i = kTrim1; i <= kTrim4; ++i) bindings.push_back({CfgKey(variant, i + 1), S::kByte, i});
  bindings.push_back({{section, "m_n_ZQ3103_ADTCFG4", 0}, S::kByte, kOscReg});
  return bindings;
}

}  // namespace

// The ids name the inf, main and Flash容量 controls for the base page.
Zq3103ConfigPage::Zq3103ConfigPage()
    : ProtectedVariantConfigPage(ConfigModel(), ConfigVariants(kVariants, ConfigBindings), {kInf, kMain, kFlash}) {}

Zq3103TrimPage::Zq3103TrimPage() : VariantTrimPage(TrimModel(), TrimVariants(kVariants, TrimBindings)) {}

}  // namespace workstation::chippages
