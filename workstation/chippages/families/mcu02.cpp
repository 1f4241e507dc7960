/*
 * Builds the MCU02 configuration and trim pages from one table of chip fields. Each field names
 * its byte, mask, entries and the control it has on either page. Explicit Parameters.ini save
 * orders are given, and the load orders are derived from them by dropping bindings. The
 * configuration page keeps CFG0..CFG13 at their own indexes, and the trim page keeps CFG1..CFG7,
 * OSC_REG, CFG12, CFG13 and PW_REG. After a load, AfterLoad shows the IREF and VREF combos from
 * their bytes and rebuilds the trim page's CFG1 from its fields. A read-back of all fourteen bytes
 * is decoded into every configuration control. The configuration write sends most bytes with their
 * complements, then CFG0, CFG10 and CFG11 as a second step.
 */
#include "workstation/chippages/families/mcu02.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/text/format.h"
#include "workstation/chippages/families/mcu02_lists.h"
#include "workstation/chippages/families/test_register.h"
#include "workstation/chippages/page_builder.h"

namespace workstation::chippages {
namespace {

constexpr char kSection[] = "MCU02CFGS";
constexpr int kNoLabelId = -1;  // the labels are addressed by byte, not by resource id
// A control id of kNone means the page has no control for the field, and no trim control is built
// for it.
constexpr int kNone = 0;

enum ConfigControl { kPassword = 1362, kIref = 1453, kVref = 1454, kEepromSelect = 1514 };
// Configuration-page byte indexes equal the chip's CFG numbers.
enum ConfigByte { kCfg0 = 0, kCfg6 = 6, kCfg7 = 7, kCfg10 = 10, kCfg11 = 11 };
// On the trim page OSC_REG follows CFG1..CFG7 at 7, and PW_REG comes last at 10, after CFG12 and
// CFG13.
enum TrimByte { kOscReg = 7, kPwReg = 10 };
enum TrimControl { kTrimLdo = 1503, kTrimBor = 1504 };
constexpr std::uint8_t kEepromSelectMask = 0x1F;

// How a list's entry index becomes its field.
enum class Code {
  kShifted,     // entry i is the field value i
  kLowNibble,   // 24 entries on four bits: only the low four bits of i reach the field
  kWholeIndex,  // 24 entries on four bits: i is ORed in whole, so 16..23 also set the bit above
};

// One field of the chip and the controls that own it (kNone where a page has none).
struct Field {
  int config_id;
  int trim_id;
  int cfg;  // chip byte CFGn
  std::uint8_t mask;
  const char* caption;
  std::vector<std::string> entries;  // empty: a check box on the configuration page
  // A null key marks a whole-byte box (IREF, VREF) whose entry is saved under its byte's key
  // instead.
  const char* key;
  std::int32_t default_value;
  Code code = Code::kShifted;
  const char* trim_caption = nullptr;          // where the trim page words it differently
  std::vector<std::string> trim_entries = {};  // a configuration check box is a list on the trim page
};

const std::vector<Field>& Fields() {
  using namespace mcu02;
  // Check boxes have empty entries and exist only on the configuration page, unless trim_entries
  // makes them a list on the trim page, as for PD_LDO_OSC1M and PD_CP. For example, LDO owns bits
  // 6..4 of CFG1: it is combo 1430 on the configuration page and 1503 on the trim page, where CFG1
  // is byte 0.
  static const std::vector<Field> fields = {
      {1423, kNone, 0, 0x02, "inf写擦除保护", {}, "m_check_MCU02_inf", 1},
      {1424, kNone, 0, 0x08, "JTAG wdt关闭", {}, "m_check_MCU02_wdt", 1},
      {1425, kNone, 0, 0x04, "JTAG不关闭MCU时钟", {}, "m_check_MCU02_mcuClk", 1},
      {1430, 1503, 1, 0x70, "LDO", Numbers(0, 7), "m_n_MCU02_ADJLDO", 7},
      {1431, 1504, 1, 0x0F, "BOR_VTH", BorThresholdList(), "m_n_MCU02_ADT_BORVTH", 15},
      {1437, 1482, 2, 0x3F, "OSC32K", Osc32kList(), "m_n_OSC32K_MCU02", 63},
      {1525, 1524, 2, 0x40, "OSC32K_VOL_SEL", {"3.3V", "5V"}, "m_n_OSC32K_VOL_SEL_MCU02", 1},
      {1440, 1484, 3, 0xFE, "OSC1M", Numbers(0, 127), "m_n_MCU02_ADT_OSC1M", 254},
      {1442,
       1442,
       3,
       0x01,
       "PD_LDO_OSC1M",
       {},
       "m_n_MCU02_ADT_OSC1M_PO",
       1,
       Code::kShifted,
       "OSC1M电源",
       {"LDO稳压", "VCC"}},
      {1445, 1486, 4, 0x1F, "VD15_N_H", Vd15List(), "m_n_MCU02_ADT_VD15H", 13},
      {1450, 1488, 5, 0xF8, "VD15_N_L", Vd15List(), "m_n_MCU02_ADT_VD15L", 9},
      {1451, 1490, 5, 0x06, "LDO_DRIVE", {"4uA", "3uA", "2uA", "1uA"}, "m_n_mcu02_ADT_LDO_DRIVE", 3},
      {1452, 1505, 5, 0x01, "PD_CP", {}, "m_n_MCU02_ADT_PD_CP", 0, Code::kShifted, nullptr, {"工作", "关闭，输出VCC"}},
      {kIref, 1454, 6, 0xFF, "ADJ_IREF", CurrentRefList(), nullptr, 0},
      {kVref, 1455, 7, 0xFF, "ADJ_VREF", VoltageRefList(), nullptr, 0},
      {1456, kNone, 8, 0x80, "CSD_EN", {}, "m_CSD_EN_MCU02", 1},
      {1457, kNone, 8, 0x40, "spi1_freq_lock", {}, "m_CSD_SEL_MCU02", 1},
      {1458, kNone, 8, 0x20, "PRS_EN", {}, "m_CSD_PRS_MCU02", 1},
      {1460, kNone, 8, 0x0C, "VTH_SEL", {"1.81~2144", "1.81~2.825", "1.81~3.513", "1.81~4.193"}, "m_VTH_SEL_MCU02", 3},
      {1461, kNone, 8, 0x02, "EEPROM_EN", {}, "m_EEPROM_EN_MCU02", 1},
      {1462, kNone, 8, 0x01, "CHIP_MODE", {}, "m_CHIP_MODE_MCU02", 1},
      {1463, kNone, 9, 0x80, "LED_MATRIX_EN", {}, "m_LED_MATRIX_EN_MCU02", 1},
      {1464, kNone, 9, 0x40, "LED_POINT_EN", {}, "m_LED_POINT_EN_MCU02", 1},
      {1465, kNone, 9, 0x20, "LCD_EN", {}, "m_LCD_EN_MCU02", 1},
      {1466, kNone, 9, 0x10, "RFID_EN", {}, "m_RFID_EN_MCU02", 1},
      {1467, kNone, 9, 0x0C, "FLS_SEL", {"16", "32", "48", "64"}, "m_FLS_SEL_MCU02", 1},
      {1468, kNone, 9, 0x03, "SRAM_SEL", {"1", "2", "3", "4"}, "m_SRAM_SEL_MCU02", 1},
      {1505, 1515, 12, 0xF0, "VD15_H_S", Vd15SelectList(), "m_VD15_H_S_MCU02", 6, Code::kLowNibble},
      {1506, 1516, 12, 0x0F, "VD15_L_S", Vd15SelectList(), "m_VD15_L_S_MCU02", 4, Code::kWholeIndex},
      {1509, 1517, 13, 0x80, "BOR_VREF_SEL", {"VREF_LP", "VREF1P2"}, "m_BOR_VREF_SEL_MCU02", 1},
      {1510, 1518, 13, 0x40, "CHIP_MODE2", {"0", "1"}, "m_CHIP_MODE2_MCU02", 1},
      {1511, 1519, 13, 0x30, "VREF_LP_I", Numbers(0, 3), "m_VREF_LP_I_MCU02", 2},
      {1512, 1520, 13, 0x0F, "VREF_LP", LowPowerRefList(), "m_VREF_LP_MCU02", 15},
  };
  return fields;
}

// The trim page keeps CFG1..CFG7 at 0..6, then OSC_REG, CFG12, CFG13 and PW_REG.
int TrimIndex(int cfg) { return cfg <= 7 ? cfg - 1 : cfg - 4; }

// Entry 17 gives 1, the same code as entry 1.
std::uint8_t LowNibble(std::size_t entry) { return static_cast<std::uint8_t>(entry & 0x0F); }

// For kWholeIndex the codes go to CodeChoices as a list rather than a function. The final return
// is reached only for a value outside the enum.
std::vector<Writes> Choices(const Field& field, int byte, std::size_t entries) {
  switch (field.code) {
    case Code::kShifted:
      return FieldChoices(byte, field.mask, entries, EntryCode);
    case Code::kLowNibble:
      return FieldChoices(byte, field.mask, entries, LowNibble);
    case Code::kWholeIndex: {
      std::vector<std::uint8_t> codes(entries);
      for (std::size_t i = 0; i < entries; ++i) codes[i] = EntryCode(i);
      return CodeChoices(byte, field.mask, codes);
    }
  }
  return {};
}

ControlModel ConfigControl(const Field& field) {
  // A field without entries becomes a check box whose choices come from BitChoices on its mask.
  if (field.entries.empty()) return CheckBox(field.config_id, field.caption, BitChoices(field.cfg, field.mask));
  return Combo(field.config_id, field.caption, field.entries, Choices(field, field.cfg, field.entries.size()));
}

ControlModel TrimControl(const Field& field) {
  // The trim entries and trim caption replace the configuration ones where given, and TrimIndex
  // moves the byte index to the trim page's layout.
  const std::vector<std::string>& entries = field.trim_entries.empty() ? field.entries : field.trim_entries;
  return Combo(field.trim_id, field.trim_caption ? field.trim_caption : field.caption, entries,
               Choices(field, TrimIndex(field.cfg), entries.size()));
}

constexpr TestRegisterIds kTestRegister{1493, 1499, 1498, 1497, 1494, 1495, 1496};

// Byte keys; the trim page has no CFG0, CFG8..CFG11.
struct ByteKey {
  int cfg;
  const char* key;
  std::int32_t config_default;
  std::optional<std::int32_t> trim_default;
};
// Indexed by CFG number, so entry n must stay at position n. A missing trim default marks a byte
// the trim page lacks, and TrimByte dereferences it, so it must only be given the others.
const ByteKey kByteKeys[] = {
    {0, "m_n_MCU02_ADT_CFG0", 255, std::nullopt},
    {1, "m_n_MCU02_ADT_CFG1", 127, 127},
    {2, "m_n_MCU02_ADT_CFG2", 127, 127},
    {3, "m_n_MCU02_ADT_CFG3", 255, 255},
    {4, "m_n_MCU02_ADT_CFG4", 13, 13},
    {5, "m_n_MCU02_ADT_CFG5", 78, 78},
    {6, "m_n_MCU02_ADT_CFG6", 255, 63},
    {7, "m_n_MCU02_ADT_CFG7", 255, 31},
    {8, "m_n_MCU02_ADT_CFG8", 255, std::nullopt},
    {9, "m_n_MCU02_ADT_CFG9", 255, std::nullopt},
    {10, "m_main_password", 255, std::nullopt},
    {11, "m_eeprom_sel", 255, std::nullopt},
    {12, "m_n_MCU02_ADT_CFG12", 100, 100},
    {13, "m_n_MCU02_ADT_CFG13", 239, 255},
};

using S = Binding::Source;

// A linear search in which fields without a key never match. An unknown key throws, so a misspelt
// key in a save order fails when the page model is built.
const Field& FieldByKey(std::string_view key) {
  const auto& fields = Fields();
  const auto found =
      std::find_if(fields.begin(), fields.end(), [&](const Field& field) { return field.key && field.key == key; });
  if (found == fields.end()) throw std::logic_error("no MCU02 field key " + std::string(key));
  return *found;
}

Binding ConfigFieldKey(std::string_view key) {
  const Field& field = FieldByKey(key);
  // A field without entries is a check box and binds as kCheck; any other binds its selection.
  return {
      {kSection, field.key, field.default_value}, field.entries.empty() ? S::kCheck : S::kSelection, field.config_id};
}
Binding TrimFieldKey(std::string_view key) {
  const Field& field = FieldByKey(key);
  // The field must have a trim control; otherwise the target is kNone.
  return {{kSection, field.key, field.default_value}, S::kSelection, field.trim_id};
}
Binding ConfigByte(int cfg) {
  const ByteKey& key = kByteKeys[cfg];
  return {{kSection, key.key, key.config_default}, S::kByte, cfg};
}
Binding TrimByte(int cfg) {
  const ByteKey& key = kByteKeys[cfg];
  return {{kSection, key.key, *key.trim_default}, S::kByte, TrimIndex(cfg)};
}
// The configuration page first stores a whole-byte box's entry under the
// byte's key, then the byte itself, so the byte is what remains.
Binding EntryUnderByteKey(int control_id, int cfg) {
  return {{kSection, kByteKeys[cfg].key, kByteKeys[cfg].config_default}, S::kSelection, control_id};
}

// Each byte is saved after the fields it carries. For IREF, the key m_n_MCU02_ADT_CFG6 is written
// first with the combo's entry, and B(6) then writes the byte over it. The load order drops those
// entry bindings, so a load reads the key only as a byte.
std::vector<Binding> ConfigSaveOrder() {
  auto F = ConfigFieldKey;
  auto B = ConfigByte;
  return {F("m_check_MCU02_inf"),
          F("m_check_MCU02_wdt"),
          F("m_check_MCU02_mcuClk"),
          B(0),
          F("m_n_MCU02_ADJLDO"),
          F("m_n_MCU02_ADT_BORVTH"),
          B(1),
          F("m_n_OSC32K_VOL_SEL_MCU02"),
          F("m_n_OSC32K_MCU02"),
          B(2),
          F("m_n_MCU02_ADT_OSC1M"),
          F("m_n_MCU02_ADT_OSC1M_PO"),
          B(3),
          F("m_n_MCU02_ADT_VD15H"),
          B(4),
          F("m_n_MCU02_ADT_VD15L"),
          F("m_n_mcu02_ADT_LDO_DRIVE"),
          F("m_n_MCU02_ADT_PD_CP"),
          B(5),
          EntryUnderByteKey(kIref, kCfg6),
          B(6),
          EntryUnderByteKey(kVref, kCfg7),
          B(7),
          F("m_CSD_EN_MCU02"),
          F("m_CSD_SEL_MCU02"),
          F("m_CSD_PRS_MCU02"),
          F("m_VTH_SEL_MCU02"),
          F("m_EEPROM_EN_MCU02"),
          F("m_CHIP_MODE_MCU02"),
          B(8),
          F("m_LED_MATRIX_EN_MCU02"),
          F("m_LED_POINT_EN_MCU02"),
          F("m_LCD_EN_MCU02"),
          F("m_RFID_EN_MCU02"),
          F("m_FLS_SEL_MCU02"),
          F("m_SRAM_SEL_MCU02"),
          B(9),
          B(10),
          B(11),
          F("m_VD15_H_S_MCU02"),
          F("m_VD15_L_S_MCU02"),
          B(12),
          F("m_BOR_VREF_SEL_MCU02"),
          F("m_CHIP_MODE2_MCU02"),
          F("m_VREF_LP_I_MCU02"),
          F("m_VREF_LP_MCU02"),
          B(13)};
}

std::vector<Binding> TrimSaveOrder() {
  // The same as the configuration order without CFG0 and CFG8..CFG11. OSC_REG and PW_REG have keys
  // only here, and IREF and VREF are saved only as CFG6 and CFG7.
  auto F = TrimFieldKey;
  auto B = TrimByte;
  return {F("m_n_MCU02_ADJLDO"),
          F("m_n_MCU02_ADT_BORVTH"),
          B(1),
          F("m_n_OSC32K_VOL_SEL_MCU02"),
          F("m_n_OSC32K_MCU02"),
          B(2),
          F("m_n_MCU02_ADT_OSC1M"),
          F("m_n_MCU02_ADT_OSC1M_PO"),
          B(3),
          F("m_n_MCU02_ADT_VD15H"),
          B(4),
          F("m_n_MCU02_ADT_VD15L"),
          F("m_n_mcu02_ADT_LDO_DRIVE"),
          F("m_n_MCU02_ADT_PD_CP"),
          B(5),
          B(6),
          B(7),
          {{kSection, "m_MCU02_ADT_OSC_REG", 24}, S::kByte, kOscReg},
          F("m_VD15_H_S_MCU02"),
          F("m_VD15_L_S_MCU02"),
          B(12),
          F("m_BOR_VREF_SEL_MCU02"),
          F("m_CHIP_MODE2_MCU02"),
          F("m_VREF_LP_I_MCU02"),
          F("m_VREF_LP_MCU02"),
          B(13),
          {{kSection, "m_n_MCU02_PASSWORD_REG", 255}, S::kByte, kPwReg}};
}

// Removes every binding with this source and target from the copy it was given.
std::vector<Binding> Without(std::vector<Binding> bindings, S source, int target) {
  std::erase_if(bindings, [&](const Binding& b) { return b.source == source && b.target == target; });
  return bindings;
}

ByteModel ChipByte(int cfg, bool trim_field) {
  const std::string format = common::text::Format("CFG_%d = 0x%%02x", cfg);
  // The %%02x leaves %02x for the byte value. Only CFG11's loaded format differs from its edited
  // one, by one extra space.
  return {"CFG" + std::to_string(cfg), kNoLabelId, cfg == kCfg11 ? "CFG_11 =  0x%02x" : format, format, trim_field};
}

PageModel ConfigModel() {
  PageModel model{.class_name = "CMCU02Confg", .dialog_id = 185, .title = "MCU02配置字界面", .title_id = 1422};
  model.save_button_id = 1455;
  // Only CFG0 and the password stay in view until trim mode was left.
  for (int cfg = 0; cfg < 14; ++cfg) model.bytes.push_back(ChipByte(cfg, cfg != kCfg0 && cfg != kCfg10));
  for (const Field& field : Fields()) {
    ControlModel control = ConfigControl(field);
    // Controls of CFG0 fields stay in view; the rest are trim fields.
    model.controls.push_back(field.cfg == kCfg0 ? control : TrimField(control));
  }
  model.controls.push_back(HexEdit(kPassword, "main_pw   0x", {kCfg10}));
  // The whole byte is replaced by the masked value (see AfterChange).
  model.controls.push_back(TrimField(HexEdit(kEepromSelect, "EEP_SEL  0x", {kCfg11})));
  model.save = ConfigSaveOrder();
  // IREF and VREF are not loaded as selections; AfterLoad shows them from CFG6 and CFG7.
  model.load = Without(Without(model.save, S::kSelection, kIref), S::kSelection, kVref);
  return model;
}

PageModel TrimModel() {
  PageModel model{.class_name = "CMCU02Adt", .dialog_id = 187, .title = "MCU02修调界面", .title_id = 1481};
  model.save_button_id = 1501;
  // Bytes 0..10 are CFG1..CFG7, OSC_REG, CFG12, CFG13 and PW_REG, matching TrimIndex and the trim
  // enum.
  for (const int cfg : {1, 2, 3, 4, 5, 6, 7}) model.bytes.push_back(ChipByte(cfg, false));
  model.bytes.push_back({"OSC_REG", kNoLabelId, "CFG_OSCREG = 0x%02x", "CFG_OSCREG = 0x%02x"});
  for (const int cfg : {12, 13}) model.bytes.push_back(ChipByte(cfg, false));
  model.bytes.push_back({"PW_REG", kNoLabelId, "PW_REG = 0x%02x", "PW_REG = 0x%02x"});
  for (const Field& field : Fields())
    if (field.trim_id != kNone) model.controls.push_back(TrimControl(field));
  for (ControlModel& control : TestRegisterControls(kTestRegister, kOscReg))
    model.controls.push_back(std::move(control));
  model.controls.push_back(HexEdit(kPassword, "password", {kPwReg}));
  model.save = TrimSaveOrder();
  // The CFG1 byte at index 0 is saved but not loaded, because AfterLoad rebuilds it from the LDO
  // and BOR selections.
  model.load = Without(model.save, S::kByte, TrimIndex(1));
  return model;
}

struct Titles {
  int IC_type;
  const char* config;
  const char* trim;
};
// Types 10..12 set titles; any other type keeps the current one.
constexpr Titles kTitles[] = {
    {10, "ZQ4905/4805 CONFIGS", "ZQ4905/4805修调界面"},
    {11, "ZQ4904配置字界面", "ZQ4904修调界面"},
    {12, "ZQ4903/4803配置字界面", "ZQ4903/4803修调界面"},
};
const Titles* TitlesOf(int IC_type) {
  for (const Titles& titles : kTitles)
    if (titles.IC_type == IC_type) return &titles;
  return nullptr;
}

// True when, under each write's clear mask, the bytes hold its set bits. A write on byte 8 that
// clears 0x0C and sets 0x08 matches a CFG8 of 0xF9, since 0xF9 & 0x0C is 0x08. An empty set of
// writes matches any bytes.
bool Encodes(const Writes& writes, std::span<const std::uint8_t> bytes) {
  return std::all_of(writes.begin(), writes.end(), [&](const BitWrite& w) {
    return (bytes[static_cast<std::size_t>(w.byte)] & w.clear) == (w.set & w.clear);
  });
}

}  // namespace

Mcu02ConfigPage::Mcu02ConfigPage() : ConfigPage(ConfigModel()) {}

void Mcu02ConfigPage::Load(const common::ini::PrivateProfile& parameters, int IC_type,
                           common::text::Language /*language*/) {
  LoadSettings(parameters, IC_type);
}

void Mcu02ConfigPage::LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type) {
  if (const Titles* titles = TitlesOf(IC_type)) set_title(titles->config);
  ChipPage::LoadSettings(parameters);
}

void Mcu02ConfigPage::AfterLoad() {
  // The whole byte is the entry index: a CFG6 of 0x40 selects IREF entry 64.
  ShowSelection(kIref, byte(kCfg6));
  ShowSelection(kVref, byte(kCfg7));
}

void Mcu02ConfigPage::AfterChange(int control_id) {
  // Only the EEPROM select edit needs work after a change: its byte is cut to bits 4..0 and its
  // label redrawn, so 0xFF becomes 0x1F.
  if (control_id != kEepromSelect) return;
  byte_ref(kCfg11) &= kEepromSelectMask;
  FormatLabel(kCfg11, true);
}

// Where two entries write the same bits, the first one is shown.
void Mcu02ConfigPage::ApplyReadConfig(int IC_type, const std::array<std::uint8_t, 14>& cfg) {
  if (const Titles* titles = TitlesOf(IC_type)) set_title(titles->config);
  // All fourteen bytes are copied before any control is decoded, so each field is read from the
  // full read-back.
  for (int i = 0; i < 14; ++i) byte_ref(i) = cfg[static_cast<std::size_t>(i)];
  for (const ControlModel& control : model().controls) {
    // A check box is ticked when the bytes encode its second choice. A combo shows the first
    // matching choice, or -1 if none matches, so with kLowNibble entry 16 never shows over entry
    // 0. Any other control is a hex edit, showing its byte as two hex digits.
    if (control.kind == ControlKind::kCheck) {
      state(control.id).checked = Encodes(control.choices[1], bytes());
    } else if (control.kind == ControlKind::kCombo) {
      const auto found = std::find_if(control.choices.begin(), control.choices.end(),
                                      [&](const Writes& writes) { return Encodes(writes, bytes()); });
      ShowSelection(control.id,
                    found == control.choices.end() ? -1 : static_cast<int>(found - control.choices.begin()));
    } else {
      state(control.id).text = common::text::Format("%02x", byte(control.edit->byte));
    }
  }
  FormatAllLabels();
}

std::vector<std::uint8_t> Mcu02ConfigPage::ConfigWriteBytes() const {
  // Sends CFG1..CFG9, CFG12 and CFG13, each followed by its complement, 22 bytes in all; a CFG4 of
  // 0x0D goes out as 0x0D, 0xF2. CFG0, CFG10 and CFG11 go in the second step.
  std::vector<std::uint8_t> sent;
  for (const int cfg : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13}) {
    sent.push_back(byte(cfg));
    sent.push_back(static_cast<std::uint8_t>(~byte(cfg)));
  }
  return sent;
}

std::vector<std::uint8_t> Mcu02ConfigPage::ConfigSecondStepBytes() const {
  return {byte(kCfg0), byte(kCfg10), byte(kCfg11)};
}

Mcu02TrimPage::Mcu02TrimPage() : TrimPage(TrimModel()) {}

void Mcu02TrimPage::Load(const common::ini::PrivateProfile& parameters, int IC_type,
                         common::text::Language /*language*/) {
  LoadSettings(parameters, IC_type);
}

void Mcu02TrimPage::LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type) {
  if (const Titles* titles = TitlesOf(IC_type)) set_title(titles->trim);
  ChipPage::LoadSettings(parameters);
}

void Mcu02TrimPage::AfterLoad() {
  // CFG1's byte binding is skipped on load, so the byte is rebuilt from LDO in bits 6..4 and
  // BOR_VTH in bits 3..0; entries 7 and 15 give 0x7F.
  byte_ref(TrimIndex(1)) = LoadedFields({kTrimLdo, kTrimBor});
  // OSC_REG then sets the test-register boxes.
  for (const auto& [id, entry] : TestRegisterSelections(kTestRegister, byte(kOscReg))) ShowSelection(id, entry);
}

}  // namespace workstation::chippages
