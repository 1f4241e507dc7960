/*
 * Builds the ZQ3101 configuration and trim pages from page models that list each byte's label,
 * each control with the byte field it writes, and the INI bindings that load and save them. Both
 * pages bind the trim choices and CFG1..CFG3 to the same keys in the ZQ3101CFGS section; only
 * OSC_REG and the test-clock choices live in ZQ3101ADTS. The configuration page adds two
 * behaviours: it refills the CSD list from the Rb choice after a load or an Rb change, and it
 * turns a production file's CFG0 back into its four boxes.
 */
#include "workstation/chippages/families/zq3101.h"

#include <array>

#include "common/text/format.h"
#include "workstation/chippages/page_builder.h"

namespace workstation::chippages {
namespace {

constexpr char kConfig[] = "ZQ3101CFGS";
// kTrim holds only what the trim page alone keeps: OSC_REG and its two test-clock choices.
constexpr char kTrim[] = "ZQ3101ADTS";

enum ConfigByte { kCfg0, kCfg1, kCfg2, kCfg3, kCfg4, kCfg5, kCfg6 };
enum ConfigControl {
  kReset = 1055,
  kRb = 1056,
  kMcu = 1057,
  kAdc = 1058,
  kBandGap = 1060,
  kOsc = 1061,
  kCsd = 1062,
  kTestRb = 1063,
  kAdcAh = 1064,
  kAdcAl = 1065,
  kAdcB = 1066,
};
enum TrimByte { kTrim0, kTrim1, kTrim2, kOscReg };
enum TrimControl {
  kTrimBandGap = 1142,
  kTrimOsc = 1143,
  kTrimCsd = 1144,
  kTrimTestRb = 1145,
  kTestClock = 1146,
  kOscPll = 1147
};

const std::vector<std::string> kBandGapList = {
    "1.03446", "1.04622", "1.05819", "1.06994", "1.08214", "1.09388", "1.10585", "1.11759",
    "1.13000", "1.14173", "1.15369", "1.16542", "1.17760", "1.18932", "1.20126", "1.21297",
    "1.22558", "1.23729", "1.24923", "1.26093", "1.27309", "1.28479", "1.29671", "1.30841",
    "1.32078", "1.33247", "1.34438", "1.35606", "1.36820", "1.37988", "1.39178", "1.40345"};

const std::vector<std::string> kOscillatorList = {
    "570.0",  "576.8",  "583.7",  "590.2",  "597.5",  "604.0",  "610.8",  "617.3",  "625.0",  "631.4",  "638.3",
    "644.7",  "652.0",  "658.4",  "665.3",  "671.7",  "679.7",  "686.2",  "693.0",  "699.4",  "706.6",  "713.0",
    "719.8",  "726.2",  "733.8",  "740.2",  "746.9",  "753.3",  "760.5",  "766.8",  "773.6",  "780.0",  "788.4",
    "794.7",  "801.4",  "807.8",  "815.0",  "821.3",  "828.0",  "834.2",  "841.8",  "848.1",  "854.8",  "861.0",
    "868.1",  "874.4",  "881.0",  "887.3",  "895.3",  "901.4",  "908.1",  "914.3",  "921.3",  "927.5",  "934.1",
    "940.3",  "947.8",  "953.9",  "960.5",  "967.1",  "973.7",  "979.4",  "968.2",  "992.0",  "1001.0", "1007.4",
    "1013.8", "1019.9", "1026.8", "1032.8", "1039.3", "1045.4", "1052.7", "1058.8", "1065.2", "1071.2", "1078.1",
    "1084.0", "1090.4", "1096.4", "1104.1", "1110.1", "1116.4", "1122.3", "1129.2", "1135.1", "1141.3", "1147.2",
    "1154.5", "1160.4", "1166.6", "1172.5", "1179.1", "1185.0", "1191.2", "1196.9", "1205.1", "1210.8", "1217.0",
    "1222.8", "1229.4", "1235.0", "1241.2", "1246.9", "1253.9", "1259.6", "1265.7", "1271.3", "1277.8", "1283.5",
    "1289.5", "1295.0", "1302.6", "1308.2", "1314.2", "1319.6", "1326.1", "1331.6", "1337.4", "1343.0", "1349.9",
    "1355.4", "1361.3", "1366.7", "1373.1", "1378.4", "1384.3", "1389.7"};

// CsdEntries multiplies each base by the Rb entry plus one, so 5K (entry 0) shows these values and
// 20K (entry 3) shows four times each of them.
constexpr std::array<int, 32> kCsdBase = {4716, 4770, 4860, 4913, 5055, 5112, 5197, 5249, 5495, 5550, 5636,
                                          5691, 5827, 5885, 5970, 6024, 6285, 6340, 6430, 6480, 6620, 6680,
                                          6710, 6770, 7057, 7112, 7119, 7257, 7390, 7451, 7535, 7587};

// Rb 5K, 10K, 15K, 20K in CFG0 bits 5..4.
const std::vector<std::uint8_t> kRbCodes = {0x20, 0x30, 0x00, 0x10};
// "2.5" and "pull down" in CFG0 bits 2..0; the file decoding agrees (see DecodeReset).
const std::vector<std::uint8_t> kResetCodes = {0x02, 0x04};

// Reverses the five bits of the entry, then flips the bits set in 0x1A: entry 0 gives 0x1A, entry
// 1 reverses to 0x10 and gives 0x0A, and the default entry 21 (10101b) reverses to itself and
// gives 0x0F.
std::uint8_t BandGapCode(std::size_t entry) {
  std::uint8_t reversed = 0;
  for (int bit = 0; bit < 5; ++bit) reversed |= static_cast<std::uint8_t>(((entry >> bit) & 1) << (4 - bit));
  return reversed ^ 0x1A;
}
// Entry 0 gives 0x3F, entry 64 gives 0x7F and entry 127 gives 0x40; the XOR keeps all 128 codes
// distinct inside the 7-bit field.
std::uint8_t OscillatorCode(std::size_t entry) { return static_cast<std::uint8_t>(entry ^ 0x3F); }
std::uint8_t CsdCode(std::size_t entry) { return static_cast<std::uint8_t>(entry ^ 0x17); }

// Factor 2 turns 4716 into "9432"; factor 0 gives 32 entries that all read "0".
std::vector<std::string> CsdEntries(int factor) {
  std::vector<std::string> entries;
  for (const int base : kCsdBase) entries.push_back(common::text::Format("%d", base * factor));
  return entries;
}

PageModel ConfigModel() {
  PageModel model{.class_name = "CZQ3101Confg", .dialog_id = 132, .title = "ZQ3101配置字界面", .title_id = 1771};
  model.save_button_id = 1067;
  // Label ids for CFG0..CFG6 in byte order; the trailing i != 0 is false only for CFG0, the one
  // byte whose controls are not wrapped in TrimField.
  const int labels[] = {1077, 1070, 1073, 1078, 1079, 1080, 1081};
  for (int i = 0; i < 7; ++i) {
    model.bytes.push_back({"CFG" + std::to_string(i), labels[i], common::text::Format("CFG_%d = 0x%%02x", i),
                           common::text::Format("CFG_%d = 0x%%02x", i), i != 0});
  }
  // All four user-byte boxes write CFG0: reset in bits 2..0, MCU clock in bit 3, Rb in bits 5..4
  // and ADC in bit 6. The Rb codes agree with kRbByBits in ApplyFileConfig. The CSD combo starts
  // with no entries, and RebuildCsdList fills it.
  model.controls = {
      Combo(kReset, "掉电复位", {"2.5", "pull down"}, CodeChoices(kCfg0, 0x07, kResetCodes)),
      Combo(kMcu, "MCU时钟频率", {"12 MHz", "24 MHz"}, BitChoices(kCfg0, 0x08)),
      Combo(kRb, "Rb阻值", {"5K", "10K", "15K", "20K"}, CodeChoices(kCfg0, 0x30, kRbCodes)),
      Combo(kAdc, "ADC使能", {"使能", "不使能"}, BitChoices(kCfg0, 0x40)),
      TrimField(Combo(kBandGap, "BandGap阻值", kBandGapList, FieldChoices(kCfg1, 0x1F, 32, BandGapCode))),
      TrimField(Combo(kOsc, "OSC时钟", kOscillatorList, FieldChoices(kCfg2, 0x7F, 128, OscillatorCode))),
      TrimField(FilledOnLoad(Combo(kCsd, "CSD电阻值", {}, FieldChoices(kCfg3, 0x1F, 32, CsdCode)))),
      // Shows the trim page's choice; only the trim page changes it.
      Disabled(TrimField(Combo(kTestRb, "测试Rb电阻", {"是", "否"}, BitChoices(kCfg3, 0x20)))),
      TrimField(HexEdit(kAdcAh, "ADC_AH      0x", {kCfg4})),
      TrimField(HexEdit(kAdcAl, "ADC_AL     0x", {kCfg5})),
      TrimField(HexEdit(kAdcB, "ADC_B       0x", {kCfg6})),
  };
  using S = Binding::Source;
  // Combos are stored by entry index and bytes by value; the trim choices and CFG1..CFG3 share
  // their keys with TrimModel, so both pages read one stored value.
  model.load = {
      {{kConfig, "m_com_ZQ3101_Reset", 0}, S::kSelection, kReset},
      {{kConfig, "m_com_ZQ3101_Rb", 0}, S::kSelection, kRb},
      {{kConfig, "m_com_ZQ3101_Mcu", 1}, S::kSelection, kMcu},
      {{kConfig, "m_com_ZQ3101_Adc", 1}, S::kSelection, kAdc},
      {{kConfig, "m_com_ZQ3101_Bg", 21}, S::kSelection, kBandGap},
      {{kConfig, "m_com_ZQ3101_Osc", 0}, S::kSelection, kOsc},
      {{kConfig, "m_com_ZQ3101_Csd", 0}, S::kSelection, kCsd},
      {{kConfig, "m_com_ZQ3101_TestRb", 1}, S::kSelection, kTestRb},
      {{kConfig, "m_n_ZQ3101_CFG0", 234}, S::kByte, kCfg0},
      {{kConfig, "m_n_ZQ3101_CFG1", 239}, S::kByte, kCfg1},
      {{kConfig, "m_n_ZQ3101_CFG2", 191}, S::kByte, kCfg2},
      {{kConfig, "m_n_ZQ3101_CFG3", 247}, S::kByte, kCfg3},
      {{kConfig, "m_n_ZQ3101_CFG4", 0}, S::kByte, kCfg4},
      {{kConfig, "m_n_ZQ3101_CFG5", 0}, S::kByte, kCfg5},
      {{kConfig, "m_n_ZQ3101_CFG6", 0}, S::kByte, kCfg6},
  };
  model.save = model.load;
  return model;
}

// Uses the same lists and code functions as the configuration page, so one trim entry yields the
// same byte on either page; this page's byte 0 is CFG1.
PageModel TrimModel() {
  PageModel model{.class_name = "CZQ3101Adt", .dialog_id = 136, .title = "ZQ3101修调界面"};
  model.save_button_id = 1148;
  model.bytes = {{"CFG1", 1149, "CFG_0 = 0x%02x", "CFG_0 = 0x%02x"},
                 {"CFG2", 1150, "CFG_1 = 0x%02x", "CFG_1 = 0x%02x"},
                 {"CFG3", 1151, "CFG_2 = 0x%02x", "CFG_2 = 0x%02x"},
                 {"OSC_REG", 1152, "OSC_REG = 0x%02x", "OSC_REG = 0x%02x"}};
  // Here the CSD list is fixed at the 5K scale, CsdEntries(1), and test Rb can be changed; OSC_REG
  // holds the test clock in bit 1 and the OSC/PLL source in bit 0.
  model.controls = {
      Combo(kTrimBandGap, "BandGap阻值", kBandGapList, FieldChoices(kTrim0, 0x1F, 32, BandGapCode)),
      Combo(kTrimOsc, "OSC时钟", kOscillatorList, FieldChoices(kTrim1, 0x7F, 128, OscillatorCode)),
      Combo(kTrimCsd, "CSD电阻值", CsdEntries(1), FieldChoices(kTrim2, 0x1F, 32, CsdCode)),
      Combo(kTrimTestRb, "测试Rb电阻", {"是", "否"}, BitChoices(kTrim2, 0x20)),
      Combo(kTestClock, "测试时钟", {"不输出", "输出"}, BitChoices(kOscReg, 0x02)),
      Combo(kOscPll, "OSC/PLL时钟", {"OSC时钟", "PLL时钟"}, BitChoices(kOscReg, 0x01)),
  };
  using S = Binding::Source;
  // Saving here rewrites the configuration page's CFG1..CFG3 and trim-choice keys, which that page
  // reads on its next load.
  model.load = {
      {{kConfig, "m_com_ZQ3101_Bg", 21}, S::kSelection, kTrimBandGap},
      {{kConfig, "m_com_ZQ3101_Osc", 0}, S::kSelection, kTrimOsc},
      {{kConfig, "m_com_ZQ3101_Csd", 0}, S::kSelection, kTrimCsd},
      {{kConfig, "m_com_ZQ3101_TestRb", 1}, S::kSelection, kTrimTestRb},
      {{kTrim, "m_com_ZQ3101_AdtTclk", 0}, S::kSelection, kTestClock},
      {{kTrim, "m_com_ZQ3101_AdtPll", 0}, S::kSelection, kOscPll},
      {{kConfig, "m_n_ZQ3101_CFG1", 239}, S::kByte, kTrim0},
      {{kConfig, "m_n_ZQ3101_CFG2", 191}, S::kByte, kTrim1},
      {{kConfig, "m_n_ZQ3101_CFG3", 247}, S::kByte, kTrim2},
      {{kTrim, "m_n_ZQ3101_AdtCFG3", 252}, S::kByte, kOscReg},
  };
  model.save = model.load;
  return model;
}

// Bits 2..0 of a file's CFG0 to the reset box: nullopt leaves the box as it
// is, -1 shows no entry.
std::optional<int> DecodeReset(std::uint8_t bits) {
  // Values 0 and 1 leave the box as it is; 2 selects "2.5", 4 selects "pull down", and 3, 5, 6 or
  // 7 give -1.
  if (bits < 2) return std::nullopt;
  if (bits == kResetCodes[0]) return 0;
  if (bits == kResetCodes[1]) return 1;
  return -1;
}

}  // namespace

Zq3101ConfigPage::Zq3101ConfigPage() : ConfigPage(ConfigModel()) {}

void Zq3101ConfigPage::AfterLoad() {
  // Order matters: RebuildCsdList fills the CSD combo, which has no entries after the load, and
  // only then is the loaded CSD index shown.
  RebuildCsdList();
  ShowSelection(kCsd, loaded_selection(kCsd));
}

void Zq3101ConfigPage::AfterChange(int control_id) {
  if (control_id == kRb) RebuildCsdList();  // the entry index, not the value shown, is what the chip gets
}

// The CSD list shows the resistor values for the selected Rb; with no Rb
// entry selected every value reads 0.
void Zq3101ConfigPage::RebuildCsdList() { SetEntries(kCsd, CsdEntries(control(kRb).selection + 1)); }

void Zq3101ConfigPage::ApplyFileConfig(std::uint8_t cfg0) {
  // Stores the raw byte, then sets each box from its field. For 0x6A, bits 2..0 = 2 select "2.5",
  // bit 3 = 1 selects 24 MHz, bits 5..4 = 10 map through kRbByBits[2] to 5K, and bit 6 = 1 selects
  // 不使能.
  byte_ref(kCfg0) = cfg0;
  if (const auto reset = DecodeReset(cfg0 & 0x07)) ShowSelection(kReset, *reset);
  ShowSelection(kMcu, (cfg0 >> 3) & 1);
  constexpr int kRbByBits[] = {2, 3, 0, 1};  // bits 5..4: 00 15K, 01 20K, 10 5K, 11 10K
  ShowSelection(kRb, kRbByBits[(cfg0 >> 4) & 3]);
  ShowSelection(kAdc, (cfg0 >> 6) & 1);
  FormatLabel(kCfg0, false);
}

void Zq3101ConfigPage::EnableChoices(bool enabled) { Enable({kReset, kRb, kMcu, kAdc}, enabled); }

std::vector<std::uint8_t> Zq3101ConfigPage::ConfigWriteBytes() const {
  return {byte(kCfg0), byte(kCfg1), byte(kCfg2), byte(kCfg3), byte(kCfg5), byte(kCfg4), byte(kCfg6)};
}

Zq3101TrimPage::Zq3101TrimPage() : TrimPage(TrimModel()) {}

}  // namespace workstation::chippages
