/*
 * Builds the two MCU04 dialogs, the configuration page and the trim page, from shared tables.
 * Fields lists every control, with its register, bit mask, control id on each page, defaults and
 * ini key. kByteKeys gives the whole-byte keys in load order, and kTrimRows gives the trim page's
 * byte layout. FieldAndByteBindings walks these tables through a PageView, which maps a field to
 * its control id and a register to its byte index on one page, producing the controls and the ini
 * bindings. Each page then supplies its own write sequence or flag handling on top of that model.
 */
#include "workstation/chippages/families/mcu04.h"

#include <array>
#include <bit>
#include <string>

#include "common/text/format.h"
#include "workstation/chippages/families/mcu04_lists.h"
#include "workstation/chippages/page_builder.h"

namespace workstation::chippages {
namespace {

// The ini section that every binding on both pages names.
constexpr char kSection[] = "MCU04CFGS";

// Chip registers. CFG1..CFG25 go by their number; the configuration page
// keeps them at that index, the trim page in kTrimRows order.
enum Register { kCfg0 = 0, kCfg30 = 26, kTestReg, kOscReg, kPldoReg };
// A trim default of this value means the trim page uses the configuration default.
constexpr int kSameDefault = -1;

// Registers from kTestReg up take their names from the table; the others are "CFG" plus their
// number. For example, 26 gives "CFG30" and 5 gives "CFG5".
std::string RegisterName(int reg) {
  static const std::array<std::string, 3> kTestRegisters = {"TESTREG", "OSCREG", "PLDOREG"};
  if (reg >= kTestReg) return kTestRegisters[static_cast<std::size_t>(reg - kTestReg)];
  return "CFG" + std::to_string(reg == kCfg30 ? 30 : reg);
}

// One control of either page. An id of 0 means the page has no such control;
// an empty key means the control stands for its whole byte and has no key.
struct Field {
  // A Register value. On the configuration page it is also the byte index; on the trim page
  // TrimIndex maps it to a row.
  int reg;
  // The bits of the byte that this control owns. Edit and combo values sit in these bits, shifted
  // down past the mask's trailing zero bits.
  std::uint8_t mask;
  int config_id;
  int trim_id;
  ControlKind kind;
  std::string caption;
  std::vector<std::string> entries;
  std::string key;
  // Applies to the field key on the configuration page, and on the trim page too unless
  // trim_default overrides it.
  int config_default = 0;
  int trim_default = kSameDefault;
  // Replaces caption on the trim page only when it is non-empty.
  std::string trim_caption = {};
};

// A two-entry list for one-bit combos: entry 0 writes code 0 and entry 1 writes code 1.
const std::vector<std::string> kWorkOff = {"工作", "关闭"};

// In the order the pages read and write their keys, grouped by byte.
std::vector<Field> Fields() {
  using enum ControlKind;
  using namespace mcu04;
  // Rows are positional: reg, mask, config id, trim id, kind, caption, entries, key, config
  // default, trim default, trim caption. For example, TMODE2 loads 42 on the configuration page
  // and 45 on the trim page. Rows with trim id 0 (CFG10..CFG20) exist only on the configuration
  // page. Rows with config id 0 (the three test registers) exist only on the trim page.
  return {
      {kCfg0, 0x02, 1599, 1563, kCheck, "inf_wr_protect", {}, "m_cfg0_inf_wr_protect", 1, 1, "INF_WR_PROTECT"},
      {kCfg0, 0x04, 1600, 1588, kCheck, "jtag_pd_idle", {}, "m_cfg0_jtag_pd_idle_mode", 1, 1, "JTAG_PD_IDLE"},
      {kCfg0, 0x08, 1602, 1589, kCheck, "jtag_pd_wdt", {}, "m_cfg0_jtag_pd_wdt", 1, 1, "JTAG_PD_WDT"},
      {kCfg0, 0x10, 1603, 1590, kCheck, "wdtrst_wait", {}, "m_cfg0_wdtrst_wait", 1, 1, "WDTRST_WAIT"},
      {kCfg0, 0x20, 1601, 1591, kCheck, "wdtrst_idle", {}, "m_cfg0_wdtrst_idle", 1, 1, "WDTRST_IDLE"},
      {1, 0x01, 1606, 1564, kCombo, "CFG_PD_XTAL", kWorkOff, "m_cfg1_pd_xtal", 1},
      {2, 0x1F, 1609, 1565, kCombo, "ADJ_VREF", kAdjVrefList, "m_cfg2_adjvref", 31},
      {3, 0x3F, 1611, 1566, kCombo, "ADJ_IREF", kAdjIrefList, "m_cfg3_adjiref", 63},
      {4, 0x1F, 1612, 1567, kCombo, "VD15_L_N", kVd15NList, "m_cfg4_vd15ln", 9},
      {4, 0x20, 1613, 1568, kCombo, "PD_LDO_CP", kWorkOff, "m_cfg4_pdldocp", 0},
      {4, 0xC0, 1614, 1569, kCombo, "LDO_DRV", {"1uA", "2uA", "3uA", "4uA"}, "m_cfg4_ldodrv", 3},
      {5, 0x1F, 1616, 1570, kCombo, "VD15_H_N", kVd15NList, "m_cfg5_vd15hn", 13},
      {5, 0x20, 1617, 1571, kCombo, "LDO_VREF_S", {"VREF1P2", "VREF_LP"}, "m_cfg5_ldovrefs", 1},
      {6, 0x7F, 1620, 1574, kCombo, "OSC1M", Numbers(0, 127), "m_cfg6_osc1m", 127},
      {6, 0x80, 1619, 1573, kCombo, "PD_LDO_OSC", {"LDO稳压", "VCC"}, "m_cfg6_pdldoosc", 1},
      {7, 0x3F, 1622, 1576, kCombo, "OSC32K", kOsc32kList, "m_cfg7_osc32k", 63},
      {8, 0x0F, 1624, 1577, kCombo, "VD15_L_S", kVd15SList, "m_cfg8_vd15ls", 6},
      {8, 0xF0, 1625, 1578, kCombo, "VD15_H_S", kVd15SList, "m_cfg8_vd15hs", 4},
      {9, 0x40, 1626, 1572, kCheck, "BOR_VREF_SEL", {}, "m_cfg9_borvrefsel", 1},
      {9, 0x20, 1627, 1575, kCheck, "BG_CTRL", {}, "m_cfg9_bgctrl", 1},
      {9, 0x1F, 1628, 1579, kCombo, "VREF_LP", kVrefLpList, "m_cfg9_vreflp", 31},
      {10, 0x07, 1630, 0, kCombo, "LDO_LOAD", Numbers(0, 7), "m_cfg10_ldoload", 7},
      {11, 0x02, 1581, 0, kCheck, "EEP_SEL", {}, "m_cfg11_eepsel", 1},
      {11, 0x01, 1582, 0, kCheck, "EEP_EN", {}, "m_cfg11_eepen", 1},
      {12, 0x07, 1583, 0, kCombo, "GPIO_ORDER", Numbers(0, 7), "m_cfg12_gpiorder", 7},
      {13, 0x03, 1584, 0, kCombo, "KEY_EN[25:24]", Numbers(0, 3), "m_cfg13_keyen", 3},
      {14, 0xFF, 1585, 0, kCombo, "KEY_EN[23:16]", Numbers(0, 255), "m_cfg14_keyen", 255},
      {15, 0xFF, 1586, 0, kCombo, "KEY_EN[15:8]", Numbers(0, 255), "m_cfg15_keyen", 255},
      {16, 0xFF, 1637, 0, kCombo, "KEY_EN[7:0]", Numbers(0, 255), "m_cfg16_keyen", 255},
      {17, 0x03, 1588, 0, kCombo, "ADC_EN[25:24]", Numbers(0, 3), "m_cfg17_adcen", 3},
      {18, 0xFF, 1589, 0, kCombo, "ADC_EN[23:16]", Numbers(0, 255), "m_cfg18_adcen", 255},
      {19, 0xFF, 1590, 0, kCombo, "ADC_EN[15:8]", Numbers(0, 255), "m_cfg19_adcen", 255},
      {20, 0xFF, 1591, 0, kCombo, "ADC_EN[7:0]", Numbers(0, 255), "m_cfg20_adcen", 255},
      {kCfg30, 0xFF, 1362, 1362, kEdit, "main_password    0x", {}, "", 0, kSameDefault, "PASSWORD"},
      {21, 0xFF, 1676, 1683, kEdit, "TMODE1[7:0]", {}, ""},
      {22, 0x40, 1677, 1684, kEdit, "TMODE1[8]", {}, "data0_cfg22_tmode1", 1},
      {22, 0x3F, 1678, 1685, kEdit, "TMODE2[5:0]", {}, "data0_cfg22_tmode2", 42, 45},
      {23, 0x38, 1679, 1686, kEdit, "TMODE4[2:0]", {}, "data0_cfg23_tmode4", 3, 1},
      {23, 0x07, 1680, 1687, kEdit, "TMODE3[18:16]", {}, "data0_cfg23_tmode3", 0},
      {24, 0xFF, 1681, 1688, kEdit, "TMODE3[15:8]", {}, ""},
      {25, 0xFF, 1682, 1689, kEdit, "TMODE3[7:0]", {}, ""},
      {kTestReg,
       0x07,
       0,
       1580,
       kCombo,
       "ANA_TEST",
       {" 不测试", "上拉电流", "VTH", "BG", "BG_LP", "VD15", "RB"},
       "m_testreg_adt_anatest"},
      {kTestReg, 0x08, 0, 1581, kCombo, "1P5_VREF_SEL", {"VREF1P2", "VREF_LP"}, "m_testreg_adt_ldo1p5vrefsel"},
      {kTestReg, 0x10, 0, 1559, kCheck, "ANA_TEST_EN7", {}, "m_testreg_adt_anatesten7"},
      {kTestReg, 0x20, 0, 1560, kCheck, "ANA_TEST_EN0", {}, "m_testreg_adt_anatesten0"},
      {kOscReg,
       0x07,
       0,
       1582,
       kCombo,
       "TEST_CLK_SEL",
       {"OSC_1M", "OSC_32K", "PLL_2M", "XTAL_12M", "XTAL_32K"},
       "m_oscreg_adt_testclksel"},
      {kOscReg, 0x08, 0, 1583, kCombo, "TEST_CLK_EN", {"不输出", "输出"}, "m_oscreg_adt_testclken"},
      {kOscReg, 0x10, 0, 1561, kCheck, "TEST_XTAL32K_EN", {}, "m_oscreg_adt_xtal32ken"},
      {kOscReg, 0x20, 0, 1562, kCheck, "TEST_XTAL12M_EN", {}, "m_oscreg_adt_xtal12men"},
      {kPldoReg, 0x0F, 0, 1584, kCombo, "PG_LDO_TIM", Numbers(0, 15), "m_pldoreg_adt_pgldotim"},
      {kPldoReg, 0x70, 0, 1585, kCombo, "PG_LDO_LOAD1", Numbers(0, 7), "m_pldoreg_adt_ldoload1"},
      {kPldoReg, 0x80, 0, 1586, kCombo, "PG_LDO_LOAD2", Numbers(0, 1), "m_pldoreg_adt_ldoload2"},
  };
}

// Each entry becomes the key "m_n_MCU04_" plus the register name, read with the page's default.
// For example, CFG22 defaults to 106 on the configuration page and 109 on the trim page.
struct ByteKey {
  int reg;
  int config_default;
  int trim_default = kSameDefault;
};

// The whole-byte keys in load order; each follows the field keys of its byte.
constexpr ByteKey kByteKeys[] = {
    {kCfg0, 255}, {1, 1},   {2, 31},   {3, 63},       {4, 201},     {5, 45},       {6, 255},     {7, 63},
    {8, 100},     {9, 127}, {10, 15},  {11, 255},     {12, 7},      {13, 3},       {14, 255},    {15, 255},
    {16, 255},    {17, 3},  {18, 255}, {19, 255},     {20, 255},    {kCfg30, 255}, {21, 34, 96}, {22, 106, 109},
    {23, 40, 8},  {24, 24}, {25, 0},   {kTestReg, 0}, {kOscReg, 0}, {kPldoReg, 0},
};

// The trim page's bytes in chip order, each with its selection flag box.
struct TrimRow {
  int reg;
  int label_id;
  const char* loaded_format;
  const char* changed_format;
  int flag_id;
  const char* flag_caption;
  const char* flag_key;
};
// A row's position is its byte index on the trim page. So CFG21 is byte 10, TESTREG byte 15 and
// the password byte 18.
constexpr TrimRow kTrimRows[] = {
    {kCfg0, 1673, "CFG_0 = 0x%02x", "CFG0 = 0x%02x", 1767, "CFG0", "m_n_check_MCU04_ADT_CFG0"},
    {1, 1655, "CFG_1 = 0x%02x", "CFG_1 = 0x%02x", 1749, "CFG1", "m_n_check_MCU04_ADT1"},
    {2, 1656, "CFG_2 = 0x%02x", "CFG_2 = 0x%02x", 1750, "CFG2", "m_n_check_MCU04_ADT2"},
    {3, 1657, "CFG_3 = 0x%02x", "CFG_3 = 0x%02x", 1751, "CFG3", "m_n_check_MCU04_ADT3"},
    {4, 1658, "CFG_4 = 0x%02x", "CFG_4 = 0x%02x", 1752, "CFG4", "m_n_check_MCU04_ADT4"},
    {5, 1659, "CFG_5 = 0x%02x", "CFG_5 = 0x%02x", 1753, "CFG5", "m_n_check_MCU04_ADT5"},
    {6, 1660, "CFG_6 = 0x%02x", "CFG_6 = 0x%02x", 1754, "CFG6", "m_n_check_MCU04_ADT6"},
    {7, 1661, "CFG_7 = 0x%02x", "CFG_7 = 0x%02x", 1755, "CFG7", "m_n_check_MCU04_ADT7"},
    {8, 1662, "CFG_8 = 0x%02x", "CFG_8 = 0x%02x", 1756, "CFG8", "m_n_check_MCU04_ADT8"},
    {9, 1663, "CFG_9 = 0x%02x", "CFG_9 = 0x%02x", 1757, "CFG9", "m_n_check_MCU04_ADT9"},
    {21, 1664, "CFG_21 = 0x%02x", "CFG_21 = 0x%02x", 1758, "CFG21", "m_n_check_MCU04_ADT21"},
    {22, 1665, "CFG_22 = 0x%02x", "CFG_22 = 0x%02x", 1759, "CFG22", "m_n_check_MCU04_ADT22"},
    {23, 1666, "CFG_23 = 0x%02x", "CFG_23 = 0x%02x", 1760, "CFG23", "m_n_check_MCU04_ADT23"},
    {24, 1667, "CFG_24 = 0x%02x", "CFG_24 = 0x%02x", 1761, "CFG24", "m_n_check_MCU04_ADT24"},
    {25, 1668, "CFG_25 = 0x%02x", "CFG_25 = 0x%02x", 1762, "CFG25", "m_n_check_MCU04_ADT25"},
    {kTestReg, 1669, "TESTREG = 0x%02x", "TEST_REG = 0x%02x", 1764, "TEST_REG", "m_n_check_MCU04_TESTREG"},
    {kOscReg, 1670, "OSCREG = 0x%02x", "OSC_REG = 0x%02x", 1765, "OSC_REG", "m_n_check_MCU04_OSCREG"},
    {kPldoReg, 1671, "LDOREG = 0x%02x", "PLDO_REG = 0x%02x", 1763, "PLDO_REG", "m_n_check_MCU04_PLDOREG"},
    {kCfg30, 1672, "PASSWORD = 0x%02x", "PW_REG = 0x%02x", 1766, "PASSWD", "m_n_check_MCU04_ADT_PASS"},
};
// Nineteen value bytes, followed by nineteen flag bytes at kTrimBytes + row.
constexpr int kTrimBytes = static_cast<int>(std::size(kTrimRows));

// Returns -1 for a register with no trim row, such as CFG10..CFG20, so the trim page drops those
// fields and byte keys.
int TrimIndex(int reg) {
  for (int i = 0; i < kTrimBytes; ++i) {
    if (kTrimRows[i].reg == reg) return i;
  }
  return -1;
}

// The control edits only the field's bits within the given byte index.
ControlModel MakeControl(const Field& field, int id, int byte, const std::string& caption) {
  switch (field.kind) {
    case ControlKind::kCheck:
      return CheckBox(id, caption, BitChoices(byte, field.mask));
    case ControlKind::kEdit: {
      // For example, mask 0x38 gives shift 3, so the edit holds a 0..7 value that is stored as
      // value << 3.
      const int shift = std::countr_zero(field.mask);
      return HexEdit(id, caption, {byte, static_cast<std::uint8_t>(field.mask >> shift), shift});
    }
    case ControlKind::kCombo:
      break;
  }
  // Only kCombo reaches this point: entry i writes code i into the masked bits.
  return Combo(id, caption, field.entries, FieldChoices(byte, field.mask, field.entries.size(), [](std::size_t i) {
                 return static_cast<std::uint8_t>(i);
               }));
}

// Indexes by the kind's numeric value, so this table's order must follow ControlKind's
// enumerators.
Binding::Source FieldSource(ControlKind kind) {
  constexpr Binding::Source kSources[] = {Binding::Source::kSelection, Binding::Source::kCheck,
                                          Binding::Source::kEditValue};
  return kSources[static_cast<int>(kind)];
}

// What a field or byte key is on one of the two pages: its control id (0:
// absent) and byte index (-1: absent); on the configuration page everything
// but CFG0 and the password stays hidden.
struct PageView {
  // Returns 0 when the page has no control for the field.
  int (*control_id)(const Field&);
  // Returns -1 when the page has no byte for the register.
  int (*byte_index)(int reg);
  bool trim;
};

// Appends each control to controls and returns the ini bindings. For each byte key in kByteKeys
// order, it emits that byte's field keys in Fields order and then the whole-byte key.
std::vector<Binding> FieldAndByteBindings(const PageView& page, std::vector<ControlModel>& controls) {
  const std::vector<Field> fields = Fields();
  std::vector<Binding> bindings;
  for (const ByteKey& byte_key : kByteKeys) {
    // A register absent from the page skips both its fields and its byte key.
    const int byte = page.byte_index(byte_key.reg);
    if (byte < 0) continue;
    for (const Field& field : fields) {
      const int id = page.control_id(field);
      if (field.reg != byte_key.reg || id == 0) continue;
      // On the trim page, for example, the password edit is captioned "PASSWORD" instead of
      // "main_password    0x".
      const bool trim_caption = page.trim && !field.trim_caption.empty();
      controls.push_back(MakeControl(field, id, byte, trim_caption ? field.trim_caption : field.caption));
      // Marks every configuration-page control outside CFG0 and the password, which the page
      // constructor then hides.
      controls.back().trim_field = !page.trim && field.reg != kCfg0 && field.reg != kCfg30;
      // For example, TMODE4 on CFG23 reads 3 on the configuration page and 1 on the trim page.
      // TMODE3 has trim default kSameDefault, so it reads 0 on both.
      const int default_value =
          page.trim && field.trim_default != kSameDefault ? field.trim_default : field.config_default;
      // Controls with an empty key get a control but no key of their own; only the byte key
      // follows their byte.
      if (!field.key.empty()) bindings.push_back({{kSection, field.key, default_value}, FieldSource(field.kind), id});
    }
    const int default_value =
        page.trim && byte_key.trim_default != kSameDefault ? byte_key.trim_default : byte_key.config_default;
    // The byte key binds to the byte itself rather than to a control, with id slot holding the
    // byte index.
    bindings.push_back(
        {{kSection, "m_n_MCU04_" + RegisterName(byte_key.reg), default_value}, Binding::Source::kByte, byte});
  }
  return bindings;
}

// Holds 27 bytes with the byte index equal to the register, CFG0..CFG25 and then the password at
// 26. Only load bindings are set.
PageModel ConfigModel() {
  PageModel model{.class_name = "CMCU04", .dialog_id = 207, .title = "ZQ4902BMXX配置字界面", .title_id = 1558};
  model.save_button_id = 1674;
  for (int n = 0; n <= 25; ++n) {
    const std::string format = common::text::Format("CFG_%d = 0x%%02x", n);
    // The doubled %% survives Format, so n = 7 yields the label format "CFG_7 = 0x%02x".
    model.bytes.push_back({RegisterName(n), -1, format, format, n != kCfg0});
  }
  model.bytes[kCfg0].label_id = 1604;
  model.bytes[kCfg0].changed_format = "CFG0 = 0x%02x";
  // CFG11 uses a two-space format both when loaded and when changed.
  model.bytes[11].loaded_format = model.bytes[11].changed_format = "CFG_11 =  0x%02x";
  // Pushed after the loop, so the password lands at index 26, matching kCfg30.
  model.bytes.push_back({RegisterName(kCfg30), 1605, "CFG_30 = 0x%02x", "PW_REG = 0x%02x"});

  // Registers above kCfg30 map to -1, so the test, OSC and PLDO registers have no fields or keys
  // on this page.
  const PageView view{[](const Field& field) { return field.config_id; },
                      [](int reg) { return reg <= kCfg30 ? reg : -1; }, false};
  model.load = FieldAndByteBindings(view, model.controls);
  return model;
}

PageModel TrimModel() {
  PageModel model{.class_name = "CMCU04_Adt", .dialog_id = 208, .title = "ZQ4902BMXX修调界面"};
  model.save_button_id = 1536;
  // Bytes 0..18 follow kTrimRows order, each with its own label and formats.
  for (const TrimRow& row : kTrimRows) {
    model.bytes.push_back({RegisterName(row.reg), row.label_id, row.loaded_format, row.changed_format});
  }
  // Flag bytes 19..37 have no label and empty formats.
  for (const TrimRow& row : kTrimRows) model.bytes.push_back({"SEL_" + RegisterName(row.reg), -1, "", ""});

  const PageView view{[](const Field& field) { return field.trim_id; }, TrimIndex, true};
  model.save = FieldAndByteBindings(view, model.controls);
  // The password's flag and the CFG0 flag change places in the file.
  for (int i = 1; i <= kTrimBytes; ++i) {
    // The loop starts at i = 1, so the flags bind CFG1..CFG30 first. Then i = 19 wraps to row 0,
    // putting CFG0's flag last. Each flag still uses its own row's byte 19 + row.
    const TrimRow& row = kTrimRows[i % kTrimBytes];
    model.controls.push_back(CheckBox(row.flag_id, row.flag_caption, BitChoices(kTrimBytes + i % kTrimBytes, 0x01)));
    model.save.push_back({{kSection, row.flag_key, 0}, Binding::Source::kCheck, row.flag_id});
  }
  // Loading reads the same keys, in the same order, that saving writes.
  model.load = model.save;
  return model;
}

}  // namespace

// Runs after the model is built, so every control marked trim_field starts hidden.
Mcu04ConfigPage::Mcu04ConfigPage() : ConfigPage(ConfigModel()) { ChipPage::ShowTrimFields(false); }

// Ignores show, so trim mode can never reveal the hidden groups.
void Mcu04ConfigPage::ShowTrimFields(bool /*show*/) { ChipPage::ShowTrimFields(false); }

// Returns 50 bytes. For example, a CFG5 of 0x2D is sent as 0x2D followed by 0xD2.
std::vector<std::uint8_t> Mcu04ConfigPage::ConfigWriteBytes() const {
  std::vector<std::uint8_t> sequence;
  for (int n = 1; n <= 25; ++n) {
    sequence.push_back(byte(n));
    sequence.push_back(static_cast<std::uint8_t>(~byte(n)));
  }
  return sequence;
}

// Bytes 0 and 26 of the configuration model.
std::vector<std::uint8_t> Mcu04ConfigPage::ConfigSecondStepBytes() const { return {byte(kCfg0), byte(kCfg30)}; }

Mcu04TrimPage::Mcu04TrimPage() : TrimPage(TrimModel()) {}

// A flag is its box's state, whatever number the file held for it.
void Mcu04TrimPage::AfterLoad() {
  // Row i's flag sits at byte kTrimBytes + i, the same layout TrimModel gives the flag boxes.
  for (int i = 0; i < kTrimBytes; ++i) byte_ref(kTrimBytes + i) = control(kTrimRows[i].flag_id).checked ? 1 : 0;
}

}  // namespace workstation::chippages
