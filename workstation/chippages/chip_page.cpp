/*
 * Runs one chip page from its PageModel: a byte array, a state per control id and one label per
 * byte. LoadSettings turns the model's load bindings into selections, checks, edit texts and raw
 * bytes, then calls AfterLoad and formats every label in its loaded format. The handlers Select,
 * Check and SetText rewrite fields of the bytes through ApplyWrites, reformat those labels in
 * their changed format, then call AfterChange. Save writes the save bindings back in one Update.
 * Any control id the model lacks throws out_of_range.
 */
#include "workstation/chippages/chip_page.h"

#include <bit>
#include <stdexcept>

#include "common/text/format.h"
#include "common/text/hex_field.h"

namespace workstation::chippages {

ChipPage::ChipPage(PageModel model)
    : model_(std::move(model)), bytes_(model_.bytes.size(), 0), labels_(model_.bytes.size()), title_(model_.title) {
  for (const ControlModel& control : model_.controls) {
    // operator[] merges repeated ids into one state, with the later control's entries and enabled
    // flag winning.
    ControlState& state = controls_[control.id];
    state.entries = control.entries;
    state.enabled = control.enabled;
  }
  FormatAllLabels();
}

const ControlModel& ChipPage::control_model(int id) const {
  for (const ControlModel& control : model_.controls) {
    if (control.id == id) return control;
  }
  throw std::out_of_range("no control " + std::to_string(id) + " on " + model_.class_name);
}

const ControlState& ChipPage::control(int id) const {
  const auto found = controls_.find(id);
  if (found == controls_.end())
    throw std::out_of_range("no control " + std::to_string(id) + " on " + model_.class_name);
  return found->second;
}

ControlState& ChipPage::state(int id) { return const_cast<ControlState&>(control(id)); }

void ChipPage::LoadSettings(const common::ini::PrivateProfile& parameters) {
  // A missing file reads as an empty one: every key takes its default, and
  // nothing is written until a save button is pressed.
  const auto document = parameters.Load();
  // No document means every binding reads its key's default_value.
  const auto read = [&](const IniKey& key) {
    return document ? document->ReadInt(key.section, key.key, key.default_value) : key.default_value;
  };
  for (const Binding& binding : model_.load) {
    const std::int32_t value = read(binding.key);
    switch (binding.source) {
      case Binding::Source::kSelection:
        // The raw index is kept even when the list does not hold it; ShowSelection then shows -1,
        // while loaded_selection still returns the index.
        loaded_selections_[binding.target] = value;
        ShowSelection(binding.target, value);
        break;
      case Binding::Source::kCheck:
        state(binding.target).checked = value != 0;
        break;
      case Binding::Source::kEditValue:
        // Shown as two hex digits, e.g. 10 becomes "0a"; going through SetText also writes the
        // field into its byte and runs AfterChange during the load.
        SetText(binding.target, common::text::Format("%02x", value));
        break;
      case Binding::Source::kByte:
        // Only the low byte survives, e.g. 0x1234 stores 0x34.
        byte_ref(binding.target) = static_cast<std::uint8_t>(value);
        break;
    }
  }
  // Edit fields that stand for a whole byte show the byte as loaded.
  for (const ControlModel& control : model_.controls) {
    // Runs after every binding, so a whole-byte field's text matches its byte even when a later
    // kByte binding overwrote what an edit binding wrote.
    if (control.edit && control.edit->mask == 0xFF && control.edit->shift == 0) {
      state(control.id).text = common::text::Format("%02x", byte(control.edit->byte));
    }
  }
  AfterLoad();
  // Replaces the changed-format labels that SetText wrote during the load with the loaded format.
  FormatAllLabels();
}

std::int32_t ChipPage::BindingValue(const Binding& binding) const {
  switch (binding.source) {
    case Binding::Source::kSelection:
      return control(binding.target).selection;
    case Binding::Source::kCheck:
      return control(binding.target).checked ? 1 : 0;
    case Binding::Source::kEditValue: {
      const EditRule& rule = *control_model(binding.target).edit;
      // The text is read as hex and masked, e.g. "1f" with mask 0x0F saves 15.
      return common::text::ParseHexField(control(binding.target).text) & rule.mask;
    }
    case Binding::Source::kByte:
      return byte(binding.target);
  }
  return 0;
}

std::string ChipPage::Save(common::ini::PrivateProfile& parameters) const {
  // Every save binding is written inside a single Update call, in model order; its result is
  // passed back as it is.
  return parameters.Update([&](common::ini::ProfileDocument& document) {
    for (const Binding& binding : model_.save)
      document.SetInt(binding.key.section, binding.key.key, BindingValue(binding));
  });
}

void ChipPage::Select(int control_id, int entry) {
  const ControlModel& model = control_model(control_id);
  ControlState& shown = state(control_id);
  // An index outside the entries changes nothing: no selection, no writes and no AfterChange.
  if (entry < 0 || entry >= static_cast<int>(shown.entries.size())) return;  // a list only offers its entries
  shown.selection = entry;
  // An entry the list holds but the choices do not still becomes selected and runs AfterChange,
  // with no bits written.
  if (entry < static_cast<int>(model.choices.size())) ApplyWrites(model.choices[static_cast<std::size_t>(entry)], true);
  AfterChange(control_id);
}

void ChipPage::Check(int control_id, bool checked) {
  const ControlModel& model = control_model(control_id);
  state(control_id).checked = checked;
  // Only a two-choice checkbox writes: choice 0 when cleared, choice 1 when ticked.
  if (model.choices.size() == 2) ApplyWrites(model.choices[checked ? 1 : 0], true);
  AfterChange(control_id);
}

void ChipPage::SetText(int control_id, const std::string& text) {
  const ControlModel& model = control_model(control_id);
  state(control_id).text = text;
  if (model.edit) {
    const EditRule& rule = *model.edit;
    const auto field = static_cast<std::uint8_t>(rule.mask << rule.shift);
    // Example: mask 0x07, shift 4, text "5" gives field 0x70 and value 0x50; text "f" is masked to
    // 7 and gives 0x70. Bits shifted past the eighth are dropped by the cast.
    const auto value = static_cast<std::uint8_t>((common::text::ParseHexField(text) & rule.mask) << rule.shift);
    ApplyWrites({{rule.byte, field, value}}, true);
  }
  AfterChange(control_id);
}

void ChipPage::ApplyWrites(const Writes& writes, bool after_change) {
  for (const BitWrite& write : writes) {
    std::uint8_t& target = byte_ref(write.byte);
    // Clear first, then set: 0xAB with clear 0x70 and set 0x50 gives 0x8B, then 0xDB.
    target = static_cast<std::uint8_t>((target & ~write.clear) | write.set);
    // The label is reformatted once per write, so a byte written twice is formatted twice.
    FormatLabel(write.byte, after_change);
  }
}

void ChipPage::ShowTrimFields(bool show) {
  for (const ControlModel& control : model_.controls) {
    // Only trim-field controls change visibility; the save button follows the same flag, and
    // label_visible reads it too.
    if (control.trim_field) state(control.id).visible = show;
  }
  save_button_visible_ = show;
}

void ChipPage::Enable(std::initializer_list<int> control_ids, bool enabled) {
  for (const int id : control_ids) state(id).enabled = enabled;
}

void ChipPage::SetEntries(int control_id, std::vector<std::string> entries) {
  ControlState& shown = state(control_id);
  shown.entries = std::move(entries);
  // A selection within the new list is kept even if its entry text changed.
  if (shown.selection >= static_cast<int>(shown.entries.size())) shown.selection = -1;
}

int ChipPage::loaded_selection(int control_id) const {
  const auto found = loaded_selections_.find(control_id);
  return found == loaded_selections_.end() ? -1 : found->second;
}

std::uint8_t ChipPage::LoadedFields(std::initializer_list<int> control_ids) const {
  std::uint8_t built = 0;
  for (const int id : control_ids) {
    // A list's field is the bits its handler rewrites.
    const std::uint8_t field = control_model(id).choices.at(0).at(0).clear;
    const auto index = static_cast<unsigned>(loaded_selection(id));
    // The index is shifted to the field's lowest set bit and masked: field 0x30 with index 2 gives
    // 0x20, and index 5 gives 0x50 & 0x30 = 0x10.
    built |= static_cast<std::uint8_t>((index << std::countr_zero(field)) & field);
  }
  return built;
}

void ChipPage::ShowSelection(int control_id, int entry) {
  ControlState& shown = state(control_id);
  // Unlike Select, no writes are applied and AfterChange is not called.
  shown.selection = entry >= 0 && entry < static_cast<int>(shown.entries.size()) ? entry : -1;
}

void ChipPage::FormatLabel(int byte_index, bool after_change) {
  // at throws for an index beyond the model's bytes.
  const ByteModel& model = model_.bytes.at(static_cast<std::size_t>(byte_index));
  labels_.at(static_cast<std::size_t>(byte_index)) =
      common::text::Format(after_change ? model.changed_format : model.loaded_format, byte(byte_index));
}

void ChipPage::FormatAllLabels() {
  for (std::size_t i = 0; i < model_.bytes.size(); ++i) FormatLabel(static_cast<int>(i), false);
}

// Only the bindings change; they take effect at the next LoadSettings or Save.
void ChipPage::Rebind(std::vector<Binding> load, std::vector<Binding> save) {
  model_.load = std::move(load);
  model_.save = std::move(save);
}

}  // namespace workstation::chippages
