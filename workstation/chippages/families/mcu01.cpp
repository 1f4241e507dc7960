/*
 * Builds the MCU01 configuration and trim page models, and the behaviour both pages share through
 * Mcu01Page. A load runs SelectType first, which picks the chip name inside the Parameters.ini
 * keys and the variant bit, then rebinds the keys. The base load then reads them, and AfterLoad
 * turns the loaded bytes into combo selections and rebuilds CFG2 and CFG3 from their fields. After
 * each change bit 0 of CFG1 or CFG2 is set back to the variant bit. The configuration page then
 * saves at once, and the trim page moves VD_H and VD_L together.
 */
#include "workstation/chippages/families/mcu01.h"

#include <bit>
#include <type_traits>

#include "common/text/format.h"
#include "workstation/chippages/families/mcu01_lists.h"
#include "workstation/chippages/families/test_register.h"
#include "workstation/chippages/page_builder.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::chippages {
namespace {

// Both pages and both chip types keep their keys in this one section; only the chip name inside
// each key changes.
constexpr char kSection[] = "ZQ4802AXCFGS";
constexpr int kNoLabelId = -1;  // the labels are addressed by byte, not by resource id

enum ConfigByte { kCfg0 };
enum ConfigControl { kInf = 1363, kMain = 1364, kVthEn = 1398 };
// OSC_REG is the trim page's eighth byte, after CFG1..CFG7 at indexes 0..6.
enum TrimByte { kOscReg = 7 };

// cfg1 is 1 on the configuration page, whose byte 0 is CFG0, and 0 on the trim page, which has no
// CFG0.
constexpr Mcu01Fields kConfigFields{1397, 1368, 1391, 1382, 1394, 1396, 1395, 1372, 1377, 1};
constexpr Mcu01Fields kTrimFields{1395, 1397, 1399, 1400, 1401, 1403, 1405, 1407, 1409, 0};

constexpr TestRegisterIds kTestRegister{1412, 1413, 1319, 1414, 1415, 1416, 1417};

// One Parameters.ini key of the family and what each page binds it to.
struct PageKey {
  // For a kByte source the target is a byte index on the page; for check boxes and selections it
  // is a control id.
  int target;
  std::int32_t default_value;
};
struct KeyRow {
  const char* format;  // %s is the chip's name in the key
  Binding::Source source;
  std::optional<PageKey> config;
  std::optional<PageKey> trim;
};
using S = Binding::Source;
// Rows load and save in this order. CFG2 and CFG3 have no byte key because AfterLoad rebuilds them
// from their fields. The CFG1 row binds configuration byte 1 with default 0 and trim byte 0 with
// default 31.
const std::vector<KeyRow> kKeys = {
    {"m_check_%s_inf", S::kCheck, PageKey{kInf, 1}, std::nullopt},
    {"m_check_%s_main", S::kCheck, PageKey{kMain, 0}, std::nullopt},
    {"m_check_%s_VTH_EN", S::kCheck, PageKey{kVthEn, 0}, std::nullopt},
    {"m_com_%s_ADJBGLP", S::kSelection, PageKey{kConfigFields.bg_lp, 3}, PageKey{kTrimFields.bg_lp, 3}},
    {"m_com_%s_ADJIREF", S::kSelection, PageKey{kConfigFields.iref, 3}, PageKey{kTrimFields.iref, 15}},
    {"m_n_%s_CFG0", S::kByte, PageKey{kCfg0, 15}, std::nullopt},
    {"m_n_%s_CFG1", S::kByte, PageKey{1, 0}, PageKey{0, 31}},
    {"m_n_%s_ADJLDODRIVE", S::kSelection, PageKey{kConfigFields.ldo_drive, 0}, PageKey{kTrimFields.ldo_drive, 3}},
    {"m_n_%s_ADJBORVTH", S::kSelection, PageKey{kConfigFields.bor_vth, 0}, PageKey{kTrimFields.bor_vth, 15}},
    {"m_n_%s_CFG4", S::kByte, PageKey{4, 0}, PageKey{3, 11}},
    {"m_n_%s_CFG5", S::kByte, PageKey{5, 0}, PageKey{4, 255}},
    {"m_n_%s_CFG6", S::kByte, PageKey{6, 0}, PageKey{5, 45}},
    {"m_n_%s_CFG7", S::kByte, PageKey{7, 0}, PageKey{6, 42}},
    {"m_n_%s_OSC_REG", S::kByte, std::nullopt, PageKey{kOscReg, 24}},
};

// What the chip type changes on the two pages: the name in the keys and the titles.
struct Variant {
  int IC_type;
  const char* key_name;
  const char* chinese;
  const char* english;
  const char* trim;
};
constexpr Variant kVariants[] = {
    {8, "ZQ4902AM", "ZQ4902AM配置字界面", "ZQ4902AM CONFIGS", "ZQ4902AM修调界面"},
    {9, "ZQ4802AM16", "ZQ4802AM16配置字界面", "ZQ4802AM16 CONFIGS", "ZQ4802AM16配置字界面"},
};
// Returns nullptr for any type but 8 and 9; the titles are then left as they are.
const Variant* VariantOf(int IC_type) {
  for (const Variant& variant : kVariants)
    if (variant.IC_type == IC_type) return &variant;
  return nullptr;
}
// Any other type reads and writes the ZQ4802AM16 keys.
const char* ChipName(int IC_type) {
  const Variant* variant = VariantOf(IC_type);
  return variant != nullptr ? variant->key_name : kVariants[1].key_name;
}

// Load and save share one order.
std::vector<Binding> Bindings(int IC_type, bool trim_page) {
  // A row without a key for this page is skipped, so the trim page gets no check boxes and the
  // configuration page no OSC_REG. For IC_type 8 the CFG1 row becomes key m_n_ZQ4902AM_CFG1, bound
  // to byte 1 with default 0.
  std::vector<Binding> bindings;
  for (const KeyRow& row : kKeys) {
    const std::optional<PageKey>& page = trim_page ? row.trim : row.config;
    if (!page) continue;
    bindings.push_back({{kSection, common::text::Format(row.format, ChipName(IC_type)), page->default_value},
                        row.source,
                        page->target});
  }
  return bindings;
}

// CFG4..CFG7 are edited by control as "CFG_4= 0x.." but loaded as "CFG_4 = 0x..".
ByteModel ChipByte(int n, bool trim_field) {
  // The %%02x survives this first Format as %02x, which later takes the byte value. For n = 5 the
  // loaded text is CFG_5 = 0x%02x and the edited one CFG_5= 0x%02x; below 4 the two are the same.
  const std::string loaded = common::text::Format("CFG_%d = 0x%%02x", n);
  return {"CFG" + std::to_string(n), kNoLabelId, loaded, n >= 4 ? common::text::Format("CFG_%d= 0x%%02x", n) : loaded,
          trim_field};
}

struct FieldCaptions {
  const char* ldo_drive;
  const char* osc32k;
  const char* osc1m;
};

std::vector<ControlModel> TrimDerivedControls(const Mcu01Fields& f, const FieldCaptions& captions) {
  // cfg(n) maps chip byte CFGn to the page's index through f.cfg1. VTH takes bits 7..1 of CFG1,
  // and BG_LP and IREF take bits 7..5 and 4..1 of CFG2, so bit 0 of both stays free for the
  // variant bit. LDO_DRIVE and BOR_VTH split CFG3, and the last four take whole bytes.
  const auto cfg = [&](int n) { return f.cfg1 + n - 1; };
  using namespace mcu01;
  return {
      Combo(f.vth, "ADJ_VTH", ThresholdList(), FieldChoices(cfg(1), 0xFE, ThresholdList().size(), EntryCode)),
      Combo(f.bg_lp, "ADJ_BG_LP", BandGapLowPowerList(),
            FieldChoices(cfg(2), 0xE0, BandGapLowPowerList().size(), EntryCode)),
      Combo(f.iref, "ADJ_IREF", CurrentRefList(), FieldChoices(cfg(2), 0x1E, CurrentRefList().size(), EntryCode)),
      Combo(f.ldo_drive, captions.ldo_drive, LdoDriveList(),
            FieldChoices(cfg(3), 0x30, LdoDriveList().size(), EntryCode)),
      Combo(f.bor_vth, "ADJ_BOR_VTH", Numbers(0, 15), FieldChoices(cfg(3), 0x0F, 16, EntryCode)),
      Combo(f.osc32k, captions.osc32k, Osc32kList(), FieldChoices(cfg(4), 0xFF, Osc32kList().size(), EntryCode)),
      Combo(f.osc1m, captions.osc1m, Osc1mList(), FieldChoices(cfg(5), 0xFF, Osc1mList().size(), EntryCode)),
      Combo(f.vd_h, "ADJ_VD_H", VoltageDetectList(), FieldChoices(cfg(6), 0xFF, VoltageDetectList().size(), EntryCode)),
      Combo(f.vd_l, "ADJ_VD_L", VoltageDetectList(), FieldChoices(cfg(7), 0xFF, VoltageDetectList().size(), EntryCode)),
  };
}

PageModel ConfigModel() {
  PageModel model{.class_name = "CMCU01Confg", .dialog_id = 175, .title = "ZQ4802AX配置字界面", .title_id = 1366};
  model.save_button_id = 1393;
  // Bytes 0..7 are CFG0..CFG7, and all but CFG0 are trim fields. Each check-box choice pair below
  // is unchecked then checked, given as byte, bits cleared and bits set. Ticking Main clears bit 0
  // and keeps bit 2, so a CFG0 of 0x0F becomes 0x0E.
  for (int n = 0; n < 8; ++n) model.bytes.push_back(ChipByte(n, n != 0));
  // Every CFG0 handler also sets bit 2; PD_VTH_EN keeps only bits 1..0 besides.
  model.controls = {
      Disabled(CheckBox(kInf, "inf写擦除保护", {{{kCfg0, 0x06, 0x04}}, {{kCfg0, 0x06, 0x06}}})),
      Disabled(CheckBox(kMain, "Main读保护", {{{kCfg0, 0x05, 0x05}}, {{kCfg0, 0x05, 0x04}}})),
      TrimField(CheckBox(kVthEn, "PD_VTH_EN", {{{kCfg0, 0xFC, 0x0C}}, {{kCfg0, 0xFC, 0x04}}})),
  };
  for (ControlModel& control : TrimDerivedControls(kConfigFields, {"ADJ_LDO_DRI", "ADJ_OSC32K", "ADJ_OSC_1M"}))
    model.controls.push_back(TrimField(std::move(control)));
  return model;
}

PageModel TrimModel() {
  PageModel model{.class_name = "MCU01Adt", .dialog_id = 176, .title = "ZQ4802AX修调界面", .title_id = 1394};
  model.save_button_id = 1411;
  // CFG1..CFG7 sit at 0..6 here, with none marked as a trim field, and OSC_REG follows at 7.
  for (int n = 1; n < 8; ++n) model.bytes.push_back(ChipByte(n, false));
  model.bytes.push_back({"OSC_REG", kNoLabelId, "OSC_REG = 0x%02x", "OSC_REG = 0x%02x"});
  model.controls = TrimDerivedControls(kTrimFields, {"ADJ_LDO_DRIVE", "ADJ_32K(KHz)", "ADJ_OSC(MHz)"});
  for (ControlModel& control : TestRegisterControls(kTestRegister, kOscReg))
    model.controls.push_back(std::move(control));
  return model;
}

struct LanguageCaption {
  int id;
  const char* chinese;
  const char* english;
};
constexpr LanguageCaption kLanguageCaptions[] = {
    {kInf, "INF写擦除保护", "InfWriteProtection"},
    {kMain, "MAIN读保护", "MainReadProtection"},
};

}  // namespace

template <typename Kind>
Mcu01Page<Kind>::Mcu01Page(PageModel model, Mcu01Fields fields) : Kind(std::move(model)), fields_(fields) {}

template <typename Kind>
void Mcu01Page<Kind>::SelectType(int IC_type) {
  ic_type_ = IC_type;
  // A type missing from the catalogue, or one without a set variant bit, leaves the bit at 0.
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  // The bit the read-back checks is the bit the page writes into CFG1 and CFG2.
  variant_bit_ = chip != nullptr && chip->programming.variant_bit && chip->programming.variant_bit->set;
  // The trim page takes the trim key set; the same list is both the load order and the save order.
  std::vector<Binding> bindings = Bindings(IC_type, std::is_same_v<Kind, TrimPage>);
  this->Rebind(bindings, bindings);
}

template <typename Kind>
void Mcu01Page<Kind>::AfterLoad() {
  // Halving drops the variant bit: a CFG1 of 0x1B shows VTH entry 13.
  this->ShowSelection(fields_.vth, this->byte(cfg(1)) / 2);
  // CFG2 is rebuilt from the BG_LP and IREF selections with the variant bit in bit 0, since it has
  // no key of its own.
  this->byte_ref(cfg(2)) =
      static_cast<std::uint8_t>(this->LoadedFields({fields_.bg_lp, fields_.iref}) | std::uint8_t{variant_bit_});
  this->byte_ref(cfg(3)) = this->LoadedFields({fields_.ldo_drive, fields_.bor_vth});
  const std::pair<int, int> whole_bytes[] = {
      {fields_.osc32k, 4}, {fields_.osc1m, 5}, {fields_.vd_h, 6}, {fields_.vd_l, 7}};
  // These bytes hold the list entry itself: an OSC1M byte of 0x20 selects entry 32.
  for (const auto& [id, n] : whole_bytes) this->ShowSelection(id, this->byte(cfg(n)));
}

template <typename Kind>
void Mcu01Page<Kind>::AfterChange(int control_id) {
  // The choice masks leave bit 0 alone, so setting it here keeps the chip type in CFG1 and CFG2
  // after every VTH, BG_LP or IREF choice.
  if (control_id == fields_.vth) {
    this->ApplyWrites({{cfg(1), 0x01, std::uint8_t{variant_bit_}}}, true);
  } else if (control_id == fields_.bg_lp || control_id == fields_.iref) {
    this->ApplyWrites({{cfg(2), 0x01, std::uint8_t{variant_bit_}}}, true);
  }
}

template class Mcu01Page<ConfigPage>;
template class Mcu01Page<TrimPage>;

Mcu01ConfigPage::Mcu01ConfigPage() : Mcu01Page(ConfigModel(), kConfigFields) {}

void Mcu01ConfigPage::Load(const common::ini::PrivateProfile& parameters, int IC_type,
                           common::text::Language language) {
  LoadSettings(parameters, IC_type, language);
}

void Mcu01ConfigPage::LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type,
                                   common::text::Language language) {
  // The copy is kept for the saves AfterChange makes. SelectType runs before SetLanguage, which
  // reads ic_type for the title, and both run before the base load so that it reads this type's
  // keys.
  parameters_ = parameters;
  SelectType(IC_type);
  SetLanguage(language);
  ChipPage::LoadSettings(parameters);
}

void Mcu01ConfigPage::SetLanguage(common::text::Language language) {
  // Only types 8 and 9 change the title; any other type keeps the current one.
  if (const Variant* variant = VariantOf(ic_type()))
    set_title(language == common::text::Language::kEnglish ? variant->english : variant->chinese);
  for (const LanguageCaption& caption : kLanguageCaptions)
    captions_[caption.id] = language == common::text::Language::kEnglish ? caption.english : caption.chinese;
}

const std::string& Mcu01ConfigPage::caption(int control_id) const {
  const auto found = captions_.find(control_id);
  return found != captions_.end() ? found->second : ChipPage::caption(control_id);
}

void Mcu01ConfigPage::AfterChange(int control_id) {
  Mcu01Page::AfterChange(control_id);
  // Changes made before the first LoadSettings are not saved, because no parameters are held yet.
  if (parameters_) Save(*parameters_);
}

std::vector<std::uint8_t> Mcu01ConfigPage::ConfigWriteBytes() const {
  // Fifteen bytes in all; a CFG1 of 0x1B goes out as 0x1B, 0xE4.
  std::vector<std::uint8_t> sent = {byte(kCfg0)};
  for (int n = 1; n < 8; ++n) {
    sent.push_back(byte(n));
    sent.push_back(static_cast<std::uint8_t>(~byte(n)));
  }
  return sent;
}

Mcu01TrimPage::Mcu01TrimPage() : Mcu01Page(TrimModel(), kTrimFields) {}

void Mcu01TrimPage::Load(const common::ini::PrivateProfile& parameters, int IC_type,
                         common::text::Language /*language*/) {
  LoadSettings(parameters, IC_type);
}

void Mcu01TrimPage::LoadSettings(const common::ini::PrivateProfile& parameters, int IC_type) {
  SelectType(IC_type);
  // The trim title has no English form and is set only for types 8 and 9.
  if (const Variant* variant = VariantOf(IC_type)) set_title(variant->trim);
  ChipPage::LoadSettings(parameters);
}

void Mcu01TrimPage::AfterLoad() {
  Mcu01Page::AfterLoad();
  // The base restores the derived fields first; OSC_REG then fills the test-register boxes.
  for (const auto& [id, entry] : TestRegisterSelections(kTestRegister, byte(kOscReg))) ShowSelection(id, entry);
}

// The two detection thresholds move together, VD_H three entries above VD_L.
void Mcu01TrimPage::AfterChange(int control_id) {
  Mcu01Page::AfterChange(control_id);
  struct Coupling {
    int chosen;
    int partner;
    int partner_byte;
    int offset;
  };
  const Coupling couplings[] = {{fields().vd_h, fields().vd_l, cfg(7), -3}, {fields().vd_l, fields().vd_h, cfg(6), 3}};
  for (const Coupling& coupling : couplings) {
    if (coupling.chosen != control_id) continue;
    // Choosing VD_H entry 10 sets VD_L to entry 7 and CFG7 to 7; choosing VD_L entry 7 sets VD_H
    // to 10 and CFG6 to 10.
    const int partner_entry = control(control_id).selection + coupling.offset;
    ShowSelection(coupling.partner, partner_entry);
    byte_ref(coupling.partner_byte) = static_cast<std::uint8_t>(partner_entry);
    FormatLabel(coupling.partner_byte, true);
  }
}

}  // namespace workstation::chippages
