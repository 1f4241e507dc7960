/*
 * Every builder returns a new value. The choice builders make one Writes per entry, the control
 * builders wrap those choices with a kind and caption, and the flag helpers set one field on a
 * copy.
 */
#include "workstation/chippages/page_builder.h"

#include <bit>

namespace workstation::chippages {

std::vector<Writes> FieldChoices(int byte, std::uint8_t mask, std::size_t entries,
                                 const std::function<std::uint8_t(std::size_t)>& code) {
  // The code is shifted to the mask's lowest set bit and cut to the mask: mask 0xE0 gives shift 5,
  // so code 3 writes 0x60, while code 9 keeps only 0x20.
  const int shift = std::countr_zero(mask);
  std::vector<Writes> choices;
  for (std::size_t i = 0; i < entries; ++i) {
    choices.push_back({{byte, mask, static_cast<std::uint8_t>((code(i) << shift) & mask)}});
  }
  return choices;
}

std::vector<Writes> CodeChoices(int byte, std::uint8_t mask, const std::vector<std::uint8_t>& codes) {
  std::vector<Writes> choices;
  // Codes are written as given, not shifted, so they must already lie inside the mask.
  for (const std::uint8_t code : codes) choices.push_back({{byte, mask, code}});
  return choices;
}

std::vector<Writes> BitChoices(int byte, std::uint8_t bit, bool set_when_checked) {
  // Entry 0 is the unchecked state and entry 1 the checked one; both clear the bit before setting
  // it or not.
  return {{{byte, bit, set_when_checked ? std::uint8_t{0} : bit}},
          {{byte, bit, set_when_checked ? bit : std::uint8_t{0}}}};
}

std::vector<Writes> AlsoClearing(std::vector<Writes> choices, std::uint8_t bits) {
  for (Writes& writes : choices) {
    // Clear is applied before set, so widening clear never removes bits that a choice sets.
    for (BitWrite& write : writes) write.clear |= bits;
  }
  return choices;
}

ControlModel Combo(int id, std::string caption, std::vector<std::string> entries, std::vector<Writes> choices) {
  return {id, ControlKind::kCombo, std::move(caption), std::move(entries), std::move(choices), std::nullopt};
}

ControlModel CheckBox(int id, std::string caption, std::vector<Writes> choices) {
  return {id, ControlKind::kCheck, std::move(caption), {}, std::move(choices), std::nullopt};
}

ControlModel HexEdit(int id, std::string caption, EditRule rule) {
  // An edit field has no choices; ControlByte takes its byte from the rule.
  return {id, ControlKind::kEdit, std::move(caption), {}, {}, rule};
}

ControlModel TrimField(ControlModel control) {
  control.trim_field = true;
  return control;
}

ControlModel Disabled(ControlModel control) {
  control.enabled = false;
  return control;
}

ControlModel FilledOnLoad(ControlModel control) {
  control.filled_on_load = true;
  return control;
}

// Both ends are included, and the list is empty when first exceeds last.
std::vector<std::string> Numbers(int first, int last) {
  std::vector<std::string> texts;
  for (int i = first; i <= last; ++i) texts.push_back(std::to_string(i));
  return texts;
}

}  // namespace workstation::chippages
