/*
 * Describes the ZQ3120 configuration and trim pages as data and adds the configuration page's lock
 * behaviour. SharedControls and SharedBindings give both pages the same six choices on CFG0 and
 * CFG1, keyed in the configuration section, so either page loads what the other saved. Each page
 * then appends its own third byte (CFG2 or OSC_REG) with its controls and keys, and saves in the
 * order it loads. The lock box writes no bit: AfterLoad and AfterChange run ApplyLock to enable or
 * disable the six shared boxes. With the lock checked, ConfigStageBytes takes words 0 and 1 from
 * the chip's read-back.
 */
#include "workstation/chippages/families/zq3120.h"

#include <algorithm>

#include "workstation/chippages/page_builder.h"

namespace workstation::chippages {
namespace {

// The shared keys and the CFG0/CFG1 bytes always use kConfig, even on the trim page.
constexpr char kConfig[] = "ZQ3120CFGS";
constexpr char kTrim[] = "ZQ3120ADTS";

// Both pages keep CFG0 and CFG1 as their first two bytes.
enum SharedByte { kCfg0, kCfg1 };
// Index 2 is each page's third byte: CFG2 on the configuration page, OSC_REG on the trim page.
enum ConfigByte { kCfg2 = 2 };
enum TrimByte { kOscReg = 2 };

enum ConfigControl {
  kVoltage = 1030,
  kOsc = 1031,
  kReadProtect0 = 1034,
  kWriteProtect = 1035,
  kPllTune = 1036,
  kPllClock = 1037,
  kReadProtect1 = 1044,
  kCsdClock = 1045,
  kReset = 1046,
  kMcuClock = 1047,
  kLock = 1053,
};
enum TrimControl {
  kTrimVoltage = 1128,
  kTrimOsc = 1129,
  kTrimReadProtect0 = 1130,
  kTrimPllTune = 1131,
  kTrimWriteProtect = 1132,
  kTrimPllClock = 1133,
  kPllSource = 1134,
  kOscSource = 1135,
  kTestClock = 1136,
  kPwmOrTest = 1137,
};

// The six boxes of CFG0 and CFG1 that both pages carry.
struct SharedIds {
  int voltage, osc, read_protect0, write_protect, pll_tune, pll_clock;
};
// The fields follow the order in which SharedControls builds its combos, so one builder serves
// both pages.
constexpr SharedIds kConfigIds{kVoltage, kOsc, kReadProtect0, kWriteProtect, kPllTune, kPllClock};
constexpr SharedIds kTrimIds{kTrimVoltage, kTrimOsc, kTrimReadProtect0, kTrimWriteProtect, kTrimPllTune, kTrimPllClock};

// Entry i writes code i ^ 3 into CFG0 bits 3..0: entry 0 (2.240 V) gives 3, and entry 8 (2.496 V)
// gives 11.
const std::vector<std::string> kVoltageList = {"2.240 V", "2.267 V", "2.295 V", "2.324 V", "2.354 V", "2.387 V",
                                               "2.420 V", "2.457 V", "2.496 V", "2.537 V", "2.580 V", "2.627 V",
                                               "2.670 V", "2.730 V", "2.790 V", "2.850 V"};

const std::vector<std::string> kFrequencyList = {
    "412.7 KHz", "417.8 KHz", "423.3 KHz", "428.8 KHz", "434.6 KHz", "440.3 KHz", "446.3 KHz", "452.2 KHz",
    "459.2 KHz", "465.6 KHz", "472.4 KHz", "479.0 KHz", "486.6 KHz", "493.7 KHz", "501.4 KHz", "508.9 KHz",
    "518.2 KHz", "526.2 KHz", "534.9 KHz", "543.4 KHz", "553.1 KHz", "562.2 KHz", "572.2 KHz", "582.0 KHz",
    "593.5 KHz", "604.0 KHz", "615.4 KHz", "626.9 KHz", "639.7 KHz", "652.0 KHz", "665.4 KHz", "678.7 KHz"};

// Entry i writes code i, so f/1 is 0 and f/18 is 7 in the three-bit CSD and MCU fields.
const std::vector<std::string> kDividerList = {"f/1 MHz", "f/2 MHz",  "f/4 MHz",  "f/6 MHz",
                                               "f/8 MHz", "f/12 MHz", "f/16 MHz", "f/18 MHz"};

// BitChoices makes the first entry clear its bit and the second set it.
const std::vector<std::string> kOnOff = {"开", "关"};
const std::vector<std::string> kInternalExternal = {"内部时钟", "外部时钟"};

// The 5-bit oscillator code is split: its low nibble is CFG0's high nibble,
// its bit 4 is CFG1 bit 6.
std::vector<Writes> OscillatorChoices() {
  std::vector<Writes> choices;
  for (std::size_t entry = 0; entry < kFrequencyList.size(); ++entry) {
    // Entry 0 gives code 0x11, writing 0x10 to CFG0's high nibble and setting CFG1 bit 6; entry 14
    // gives 0x1F, so 0xF0 with bit 6 set; entry 17 clears both.
    const auto code = static_cast<std::uint8_t>(entry ^ 0x11);
    choices.push_back({{kCfg0, 0xF0, static_cast<std::uint8_t>((code & 0x0F) << 4)},
                       {kCfg1, 0x40, static_cast<std::uint8_t>((code & 0x10) << 2)}});
  }
  return choices;
}

// 12 and 16 MHz leave CFG1 bit 6 to the oscillator; 24 and 32 MHz claim it.
const std::vector<Writes> kPllClockChoices = {
    {{kCfg1, 0x20, 0x00}}, {{kCfg1, 0x20, 0x20}}, {{kCfg1, 0x60, 0x40}}, {{kCfg1, 0x60, 0x60}}};

// "0", "6", "9", "15" in CFG1 bits 4..3.
const std::vector<std::uint8_t> kPllTuneCodes = {0x00, 0x10, 0x08, 0x18};

// The oscillator combo and the 24/32 MHz PLL entries all write CFG1 bit 6, so the last change
// decides it. Oscillator entry 17 clears the bit, and picking 24 MHz afterwards sets it again.
std::vector<ControlModel> SharedControls(const SharedIds& ids) {
  return {
      Combo(ids.voltage, "LDO输出电压", kVoltageList,
            FieldChoices(kCfg0, 0x0F, kVoltageList.size(),
                         [](std::size_t i) { return static_cast<std::uint8_t>(i ^ 3); })),
      Combo(ids.osc, "OSC时钟", kFrequencyList, OscillatorChoices()),
      Combo(ids.read_protect0, "读保护0", kOnOff, BitChoices(kCfg1, 0x01)),
      Combo(ids.write_protect, "写保护", kOnOff, BitChoices(kCfg1, 0x02)),
      Combo(ids.pll_tune, "锁相环微调", {"0", "6", "9", "15"}, CodeChoices(kCfg1, 0x18, kPllTuneCodes)),
      Combo(ids.pll_clock, "锁相环时钟频率", {"12 MHz", "16 MHz", "24 MHz", "32 MHz"}, kPllClockChoices),
  };
}

using S = Binding::Source;

// The defaults are entry indices: voltage 8 is 2.496 V (code 11), oscillator 14 is 501.4 KHz (code
// 0x1F).
std::vector<Binding> SharedBindings(const SharedIds& ids) {
  return {
      {{kConfig, "m_com_vddctrl", 8}, S::kSelection, ids.voltage},
      {{kConfig, "m_com_osc", 14}, S::kSelection, ids.osc},
      {{kConfig, "m_com_rprotect0", 1}, S::kSelection, ids.read_protect0},
      {{kConfig, "m_com_mod", 0}, S::kSelection, ids.pll_tune},
      {{kConfig, "m_com_wprotect", 1}, S::kSelection, ids.write_protect},
      {{kConfig, "m_com_div", 0}, S::kSelection, ids.pll_clock},
  };
}

// Both pages bind CFG0 and CFG1 to these same keys, so saving either page overwrites the words the
// other stored.
const Binding kCfg0Binding{{kConfig, "m_n_ZQ3120_CFG0", 15}, S::kByte, kCfg0};
const Binding kCfg1Binding{{kConfig, "m_n_ZQ3120_CFG1", 135}, S::kByte, kCfg1};

ByteModel Label(std::string name, int label_id, const std::string& format, bool trim_field = false) {
  return {std::move(name), label_id, format, format, trim_field};
}

PageModel ConfigModel() {
  // No title_id is given, so it stays -1.
  PageModel model{.class_name = "CZQ3120Confg", .dialog_id = 131, .title = "ZQ3120配置字界面"};
  model.save_button_id = 1054;
  model.bytes = {Label("CFG0", 1032, "CFG_0 = 0x%02x"), Label("CFG1", 1042, "CFG_1 = 0x%02x", true),
                 Label("CFG2", 1052, "CFG_2 = 0x%02x", true)};
  model.controls = SharedControls(kConfigIds);
  // Voltage and oscillator stay visible; the other shared boxes, the CFG2 boxes and the lock are
  // hidden until trim mode was left.
  for (ControlModel& control : model.controls) {
    if (control.id != kVoltage && control.id != kOsc) control = TrimField(std::move(control));
  }
  // FieldChoices shifts the entry index into place, so f/4 (entry 2) gives 0x08 in the CSD bits
  // 4..2 and 0x40 in the MCU bits 7..5.
  const auto divider = [](std::size_t i) { return static_cast<std::uint8_t>(i); };
  // The lock box has no choices and writes no byte; it acts only through KeepsChipWords and
  // ApplyLock.
  model.controls.insert(
      model.controls.end(),
      {
          TrimField(Combo(kReadProtect1, "读保护1", kOnOff, BitChoices(kCfg2, 0x01))),
          TrimField(Combo(kCsdClock, "CSD时钟", kDividerList, FieldChoices(kCfg2, 0x1C, kDividerList.size(), divider))),
          TrimField(Combo(kReset, "掉电复位", kOnOff, BitChoices(kCfg2, 0x02))),
          TrimField(Combo(kMcuClock, "MCU时钟", kDividerList, FieldChoices(kCfg2, 0xE0, kDividerList.size(), divider))),
          TrimField(CheckBox(kLock, "锁定配置字0和1", {})),
      });
  model.load = SharedBindings(kConfigIds);
  // CFG2's default 7 matches these selections: bit 0 set (read protect 1 on entry 1), bit 1 set
  // (reset on entry 1), CSD code 1 (f/2) and MCU code 0.
  model.load.insert(model.load.end(), {
                                          {{kConfig, "m_com_rprotect1", 1}, S::kSelection, kReadProtect1},
                                          {{kConfig, "m_com_csd", 1}, S::kSelection, kCsdClock},
                                          {{kConfig, "m_com_rstdt", 1}, S::kSelection, kReset},
                                          {{kConfig, "m_com_mcu", 0}, S::kSelection, kMcuClock},
                                          {{kConfig, "m_check_lock", 1}, S::kCheck, kLock},
                                          kCfg0Binding,
                                          kCfg1Binding,
                                          {{kConfig, "m_n_ZQ3120_CFG2", 7}, S::kByte, kCfg2},
                                      });
  // Saving writes the same keys in the same order, so the bytes are written after the choices.
  model.save = model.load;
  return model;
}

PageModel TrimModel() {
  PageModel model{.class_name = "CZQ3120Adt", .dialog_id = 135, .title = "ZQ3120修调界面"};
  model.save_button_id = 1138;
  model.bytes = {Label("CFG0", 1139, "CFG_0 = 0x%02x"), Label("CFG1", 1140, "CFG_1 = 0x%02x"),
                 Label("OSC_REG", 1141, "OSC_REG = 0x%02x")};
  // On this page no shared control is made a trim field, and no label is one either.
  model.controls = SharedControls(kTrimIds);
  // Each OSC_REG combo owns one bit, and bits 7..4 belong to none of them.
  model.controls.insert(model.controls.end(),
                        {
                            Combo(kPllSource, "PLL时钟", kInternalExternal, BitChoices(kOscReg, 0x08)),
                            Combo(kOscSource, "OSC时钟选择", kInternalExternal, BitChoices(kOscReg, 0x04)),
                            Combo(kTestClock, "Test_clk输出", {"CSD_CLK", "LED_CLK"}, BitChoices(kOscReg, 0x01)),
                            Combo(kPwmOrTest, "PWM或Test_clk", {"PWM_CLK", "TEST_CLK"}, BitChoices(kOscReg, 0x02)),
                        });
  // OSC_REG's default 0 matches the four trim-only selection defaults of 0, each of which clears
  // its bit.
  model.load = SharedBindings(kTrimIds);
  model.load.insert(model.load.end(), {
                                          {{kTrim, "m_com_ZQ3120_AdtPll", 0}, S::kSelection, kPllSource},
                                          {{kTrim, "m_com_ZQ3120_AdtOsc1", 0}, S::kSelection, kOscSource},
                                          {{kTrim, "m_com_ZQ3120_AdtClk", 0}, S::kSelection, kTestClock},
                                          {{kTrim, "m_com_ZQ3120_AdtPwm", 0}, S::kSelection, kPwmOrTest},
                                          kCfg0Binding,
                                          kCfg1Binding,
                                          {{kTrim, "m_n_ZQ3120_AdtCFG2", 0}, S::kByte, kOscReg},
                                      });
  model.save = model.load;
  return model;
}

}  // namespace

Zq3120ConfigPage::Zq3120ConfigPage() : ConfigPage(ConfigModel()) {}

bool Zq3120ConfigPage::KeepsChipWords() const { return control(kLock).checked; }

std::vector<std::uint8_t> Zq3120ConfigPage::ConfigStageBytes(std::span<const std::uint8_t> read_back) const {
  std::vector<std::uint8_t> words(bytes().begin(), bytes().end());
  // With fewer than two read-back bytes, the page's own CFG0 and CFG1 are sent even when locked;
  // CFG2 always comes from the page.
  if (KeepsChipWords() && read_back.size() >= 2) std::copy_n(read_back.begin(), 2, words.begin());
  return words;
}

// CFG1 comes first, and CFG2 is left out of the production file.
std::vector<std::uint8_t> Zq3120ConfigPage::ProductionFileBytes() const { return {byte(kCfg1), byte(kCfg0)}; }

// Loading can set the lock box, so enabling is reapplied once the stored values are in.
void Zq3120ConfigPage::AfterLoad() { ApplyLock(); }

void Zq3120ConfigPage::AfterChange(int control_id) {
  // Only the lock box changes which controls are enabled.
  if (control_id == kLock) ApplyLock();
}

// The lock freezes the CFG0 and CFG1 choices so a configuration-word write
// cannot disturb trimmed values by accident.
void Zq3120ConfigPage::ApplyLock() {
  // CFG2's boxes and the lock itself stay enabled, so the lock can always be cleared.
  Enable({kVoltage, kOsc, kReadProtect0, kPllTune, kWriteProtect, kPllClock}, !KeepsChipWords());
}

Zq3120TrimPage::Zq3120TrimPage() : TrimPage(TrimModel()) {}

}  // namespace workstation::chippages
