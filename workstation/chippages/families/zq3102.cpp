/*
 * Builds the ZQ3102 configuration and trim pages from page models. Shared helpers build the five
 * trim choices and the CFG1..CFG4 bytes from each page's control ids and the index of its CFG1
 * byte, so both pages get the same fields and bind the same ZQ3102CFGS keys. The trim page adds
 * OSC_REG and the test-clock choices in ZQ3102ADTS. The configuration page refills its
 * resistor-trim list from the 下拉电阻 choice after a load or a change, and it decodes a production
 * file's CFG0 into its four user boxes.
 */
#include "workstation/chippages/families/zq3102.h"

#include "common/text/format.h"
#include "workstation/chippages/families/zq3102_lists.h"
#include "workstation/chippages/page_builder.h"

namespace workstation::chippages {
namespace {

using zq3102::kBandGapList;
using zq3102::kOsc100kList;
using zq3102::kRatioList;
using zq3102::kResistorLists;

constexpr char kConfig[] = "ZQ3102CFGS";
constexpr char kTrim[] = "ZQ3102ADTS";

enum ConfigByte { kCfg0, kCfg1, kCfg2, kCfg3, kCfg4, kCfg5, kCfg6, kCfg7, kCfg8 };
enum ConfigControl {
  kInf = 1088,
  kMain = 1089,
  kBor = 1090,
  kRb = 1091,
  kRbTest = 1092,
  kAdjRb = 1093,
  kBandGap = 1094,
  kOsc100k = 1095,
  kOsc = 1096,
  kReserved = 1097,
  kAdcAl = 1098,
  kAdcAh = 1099,
  kAdcB = 1100,
};
enum TrimByte { kTrim1, kTrim2, kTrim3, kTrim4, kOscReg };
enum TrimControl {
  kTrimRbTest = 1153,
  kTrimAdjRb = 1154,
  kTrimBandGap = 1155,
  kTrimOsc100k = 1156,
  kTrimOsc = 1157,
  kTestClock = 1158,
  kTestClockSource = 1159,
};

// The trim page has no 下拉电阻 box, so its resistor-trim list is always the table of this entry, 10K.
constexpr int kRb10k = 1;

// BOR "2.5" and "pull dowm" in CFG0 bits 5..4; the file decoding agrees (see DecodeBor).
const std::vector<std::uint8_t> kBorCodes = {0x00, 0x30};
// 下拉电阻 5K, 10K, 15K, 20K in CFG0 bits 3..2.
const std::vector<std::uint8_t> kRbCodes = {0x08, 0x0C, 0x00, 0x04};
// OSC_1M, OSC_100K, PLL_1M in OSC_REG bits 1..0.
const std::vector<std::uint8_t> kTestClockCodes = {0x00, 0x01, 0x03};

const std::vector<std::string> kTestChoices = {"测试", "不测试"};

// The unused top bits of these bytes must reach the chip as zeros, so every
// choice in the byte clears them along with its own field.
constexpr std::uint8_t kCfg0Spare = 0xC0;
constexpr std::uint8_t kCfg1Spare = 0xC0;
constexpr std::uint8_t kOscRegSpare = 0xF8;

// Entry 0 gives 0x17 and the default entry 8 gives 0x1F; every code for entries 0..31 stays inside
// CFG1's 0x1F field.
std::uint8_t ResistorCode(std::size_t entry) { return static_cast<std::uint8_t>(entry ^ 0x17); }
// The default entry 16 gives 0x1F, and entry 15 gives 0.
std::uint8_t Osc100kCode(std::size_t entry) { return static_cast<std::uint8_t>(entry ^ 0x0F); }

// The four trim fields CFG1..CFG4 that both pages carry, at their byte indexes.
struct TrimFieldIds {
  int rb_test, adj_rb, band_gap, osc100k, osc;
  int cfg1;  // the byte index of CFG1; CFG2..CFG4 follow it
};

// RB_TEST and ADJ_RB share CFG1 (bit 5 and bits 4..0), and both clear its spare bits; BandGap,
// OSC100k and the ratio each take a whole byte, CFG2..CFG4. With cfg1 = 1 these are configuration
// bytes 1..4; with cfg1 = 0 they are trim bytes 0..3.
std::vector<ControlModel> TrimFieldControls(const TrimFieldIds& ids, std::vector<std::string> resistors,
                                            std::vector<std::string> osc100k, const std::string& osc100k_caption) {
  const int cfg1 = ids.cfg1;
  return {
      Combo(ids.rb_test, "CSD_RB_TEST", kTestChoices, AlsoClearing(BitChoices(cfg1, 0x20), kCfg1Spare)),
      Combo(ids.adj_rb, "下拉电阻修调", std::move(resistors),
            AlsoClearing(FieldChoices(cfg1, 0x1F, 32, ResistorCode), kCfg1Spare)),
      Combo(ids.band_gap, "BandGap", kBandGapList, FieldChoices(cfg1 + 1, 0xFF, kBandGapList.size(), EntryCode)),
      Combo(ids.osc100k, osc100k_caption, std::move(osc100k),
            FieldChoices(cfg1 + 2, 0xFF, kOsc100kList.size(), Osc100kCode)),
      Combo(ids.osc, "OSC输出频率", kRatioList, FieldChoices(cfg1 + 3, 0xFF, kRatioList.size(), EntryCode)),
  };
}

using S = Binding::Source;

// Both pages use these kConfig keys, so a choice saved on either page is what the other one loads.
std::vector<Binding> TrimFieldBindings(const TrimFieldIds& ids) {
  return {
      {{kConfig, "m_com_ZQ3102_Rbtest", 1}, S::kSelection, ids.rb_test},
      {{kConfig, "m_com_ZQ3102_ADJRB", 8}, S::kSelection, ids.adj_rb},
      {{kConfig, "m_com_ZQ3102_BG", 31}, S::kSelection, ids.band_gap},
      {{kConfig, "m_com_ZQ3102_OSC100k", 16}, S::kSelection, ids.osc100k},
      {{kConfig, "m_com_ZQ3102_OSC", 255}, S::kSelection, ids.osc},
  };
}

// CFG1..CFG4 keys with their defaults, bound from cfg1 upward: on the trim page (cfg1 = 0),
// m_n_ZQ3102_CFG1 fills byte 0 and m_n_ZQ3102_CFG4 fills byte 3.
std::vector<Binding> TrimByteBindings(int cfg1) {
  constexpr int kDefaults[] = {63, 31, 31, 255};
  std::vector<Binding> bindings;
  for (int i = 0; i < 4; ++i) {
    bindings.push_back({{kConfig, common::text::Format("m_n_ZQ3102_CFG%d", i + 1), kDefaults[i]}, S::kByte, cfg1 + i});
  }
  return bindings;
}

ByteModel Label(std::string name, int label_id, int number, bool trim_field) {
  // Number 3 yields "CFG_3 = 0x%02x", which serves as both formats; the %% passes through Format
  // as a single %.
  const std::string format = common::text::Format("CFG_%d = 0x%%02x", number);
  return {std::move(name), label_id, format, format, trim_field};
}

// Without a 下拉电阻 entry there is no resistor table to show.
std::vector<std::string> ResistorEntries(int rb_entry) {
  if (rb_entry < 0 || rb_entry >= static_cast<int>(kResistorLists.size())) return {};
  return kResistorLists[static_cast<std::size_t>(rb_entry)];
}

PageModel ConfigModel() {
  PageModel model{.class_name = "CZQ3102Confg", .dialog_id = 133, .title = "ZQ3102配置字界面"};
  model.save_button_id = 1101;
  const int labels[] = {1102, 1106, 1109, 1122, 1123, 1124, 1125, 1126, 1127};
  for (int i = 0; i < 9; ++i) model.bytes.push_back(Label("CFG" + std::to_string(i), labels[i], i, i != kCfg0));

  // The four user boxes all write CFG0. main is checked when bit 0 is clear, which matches how
  // ApplyFileConfig decodes it; the BOR and 下拉电阻 codes agree with DecodeBor and kRbByBits.
  model.controls = {
      CheckBox(kInf, "inf写擦除保护", AlsoClearing(BitChoices(kCfg0, 0x02), kCfg0Spare)),
      CheckBox(kMain, "main读保护", AlsoClearing(BitChoices(kCfg0, 0x01, false), kCfg0Spare)),
      Combo(kBor, "BOR复位电压", {"2.5", "pull dowm"}, AlsoClearing(CodeChoices(kCfg0, 0x30, kBorCodes), kCfg0Spare)),
      Combo(kRb, "下拉电阻", {"5K", "10K", "15K", "20K"}, AlsoClearing(CodeChoices(kCfg0, 0x0C, kRbCodes), kCfg0Spare)),
  };
  const TrimFieldIds ids{kRbTest, kAdjRb, kBandGap, kOsc100k, kOsc, kCfg1};
  // On the configuration page ADJ_RB starts with no entries, and AfterLoad fills it from the 下拉电阻
  // choice.
  for (ControlModel& control : TrimFieldControls(ids, {}, kOsc100kList, "OSC100k")) {
    // Shows the trim page's choice; only the trim page changes it.
    if (control.id == kRbTest) control = Disabled(std::move(control));
    if (control.id == kAdjRb) control = FilledOnLoad(std::move(control));  // from the 下拉电阻 choice
    model.controls.push_back(TrimField(std::move(control)));
  }
  // RB参数保留 has no entries and no choices, so it writes no byte; CFG5 has no control at all and is
  // kept only through its binding.
  model.controls.insert(model.controls.end(), {
                                                  Disabled(TrimField(Combo(kReserved, "RB参数保留", {}, {}))),
                                                  TrimField(HexEdit(kAdcAl, "ADC_AL    0x", {kCfg6})),
                                                  TrimField(HexEdit(kAdcAh, "ADC_AH      0x", {kCfg7})),
                                                  TrimField(HexEdit(kAdcB, "ADC_B     0x", {kCfg8})),
                                              });

  model.load = {
      {{kConfig, "m_check_ZQ3102_inf", 1}, S::kCheck, kInf},
      {{kConfig, "m_check_ZQ3102_main", 0}, S::kCheck, kMain},
      {{kConfig, "m_com_ZQ3102_Bor", 2}, S::kSelection, kBor},
      {{kConfig, "m_com_ZQ3102_Rb", 1}, S::kSelection, kRb},
  };
  for (const Binding& binding : TrimFieldBindings(ids)) model.load.push_back(binding);
  model.load.push_back({{kConfig, "m_n_ZQ3102_CFG0", 63}, S::kByte, kCfg0});
  for (const Binding& binding : TrimByteBindings(kCfg1)) model.load.push_back(binding);
  model.load.push_back({{kConfig, "m_n_ZQ3102_CFG5", 255}, S::kByte, kCfg5});
  for (const int byte : {kCfg6, kCfg7, kCfg8}) {
    model.load.push_back({{kConfig, common::text::Format("m_n_ZQ3102_CFG%d", byte), 0}, S::kByte, byte});
  }
  model.save = model.load;
  return model;
}

PageModel TrimModel() {
  PageModel model{.class_name = "CZQ3102Adt", .dialog_id = 137, .title = "ZQ3102修调界面"};
  model.save_button_id = 1160;
  const int labels[] = {1161, 1162, 1163, 1164};
  // The names run CFG1..CFG4 while the labels read CFG_0..CFG_3, matching the trim page's own byte
  // indexes.
  for (int i = 0; i < 4; ++i) model.bytes.push_back(Label("CFG" + std::to_string(i + 1), labels[i], i, false));
  model.bytes.push_back({"OSC_REG", 1165, "OSC_REG = 0x%02x", "OSC_REG = 0x%02x"});

  const TrimFieldIds ids{kTrimRbTest, kTrimAdjRb, kTrimBandGap, kTrimOsc100k, kTrimOsc, kTrim1};
  std::vector<std::string> osc100k = kOsc100kList;
  osc100k[15] = "97.26";  // the trim page's own copy of the list reads so
  model.controls = TrimFieldControls(ids, kResistorLists[kRb10k], std::move(osc100k), "OSC100K");
  // In OSC_REG the test clock is bit 2 and its source is bits 1..0, and both choices clear bits
  // 7..3; entry 2, PLL_1M, writes 0x03.
  model.controls.insert(
      model.controls.end(),
      {
          Combo(kTestClock, "测试时钟", {"不输出", "输出"}, AlsoClearing(BitChoices(kOscReg, 0x04), kOscRegSpare)),
          Combo(kTestClockSource, "测试时钟选择", {"OSC_1M", "OSC_100K", "PLL_1M"},
                AlsoClearing(CodeChoices(kOscReg, 0x03, kTestClockCodes), kOscRegSpare)),
      });

  // Only the test-clock choices and OSC_REG come from kTrim; everything else rewrites the
  // configuration page's keys.
  model.load = TrimFieldBindings(ids);
  model.load.push_back({{kTrim, "m_com_ZQ3102_AdtTclk", 0}, S::kSelection, kTestClock});
  model.load.push_back({{kTrim, "m_com_ZQ3102_AdtTkc", 0}, S::kSelection, kTestClockSource});
  for (const Binding& binding : TrimByteBindings(kTrim1)) model.load.push_back(binding);
  model.load.push_back({{kTrim, "m_n_ZQ3102_AdtCFG4", 0}, S::kByte, kOscReg});
  model.save = model.load;
  return model;
}

// Bits 5..4 of a file's CFG0 to the BOR box; -1 shows no entry.
int DecodeBor(std::uint8_t bits) {
  // 0x00 gives 0 and 0x30 gives 1; 0x10 and 0x20 match no code and clear the box.
  for (std::size_t entry = 0; entry < kBorCodes.size(); ++entry) {
    if (bits == kBorCodes[entry]) return static_cast<int>(entry);
  }
  return -1;
}

}  // namespace

Zq3102ConfigPage::Zq3102ConfigPage() : ConfigPage(ConfigModel()) {}

void Zq3102ConfigPage::AfterLoad() {
  // Fills ADJ_RB for the current 下拉电阻 choice before the loaded index is shown, because the combo
  // has no entries after the load.
  RebuildResistorList();
  ShowSelection(kAdjRb, loaded_selection(kAdjRb));
}

void Zq3102ConfigPage::AfterChange(int control_id) {
  if (control_id == kRb) RebuildResistorList();  // the entry index, not the value shown, is what the chip gets
}

void Zq3102ConfigPage::RebuildResistorList() { SetEntries(kAdjRb, ResistorEntries(control(kRb).selection)); }

void Zq3102ConfigPage::ApplyFileConfig(std::uint8_t cfg0) {
  // For 0x3A, bit 1 set checks inf, bit 0 clear checks main, bits 3..2 = 10 map through
  // kRbByBits[2] to 5K, and bits 5..4 = 11 give 0x30, BOR entry 1. The two checkboxes are set
  // through state() rather than ShowSelection.
  byte_ref(kCfg0) = cfg0;
  state(kInf).checked = (cfg0 & 0x02) != 0;
  state(kMain).checked = (cfg0 & 0x01) == 0;
  constexpr int kRbByBits[] = {2, 3, 0, 1};  // bits 3..2: 00 15K, 01 20K, 10 5K, 11 10K
  ShowSelection(kRb, kRbByBits[(cfg0 >> 2) & 3]);
  ShowSelection(kBor, DecodeBor(cfg0 & 0x30));
  FormatLabel(kCfg0, false);
}

void Zq3102ConfigPage::EnableChoices(bool enabled) { Enable({kInf, kMain, kBor, kRb}, enabled); }

Zq3102TrimPage::Zq3102TrimPage() : TrimPage(TrimModel()) {}

}  // namespace workstation::chippages
