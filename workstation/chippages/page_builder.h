#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "workstation/chippages/page_model.h"

// Small builders the family files describe their pages with.
namespace workstation::chippages {

// The code of lists whose entry i stands for the value i.
[[nodiscard]] constexpr std::uint8_t EntryCode(std::size_t entry) { return static_cast<std::uint8_t>(entry); }

// A combo box whose entry i writes code(i) into the bits of `mask`.
[[nodiscard]] std::vector<Writes> FieldChoices(int byte, std::uint8_t mask, std::size_t entries,
                                               const std::function<std::uint8_t(std::size_t)>& code);
// A combo box whose entries write the listed codes (already in place) into the bits of `mask`.
[[nodiscard]] std::vector<Writes> CodeChoices(int byte, std::uint8_t mask, const std::vector<std::uint8_t>& codes);
// A check box owning one bit, set when checked (or when unchecked, if `set_when_checked` is false).
[[nodiscard]] std::vector<Writes> BitChoices(int byte, std::uint8_t bit, bool set_when_checked = true);

// The same choices, each also clearing `bits` (handlers that clear the spare
// bits of their byte).
[[nodiscard]] std::vector<Writes> AlsoClearing(std::vector<Writes> choices, std::uint8_t bits);

[[nodiscard]] ControlModel Combo(int id, std::string caption, std::vector<std::string> entries,
                                 std::vector<Writes> choices);
[[nodiscard]] ControlModel CheckBox(int id, std::string caption, std::vector<Writes> choices);
[[nodiscard]] ControlModel HexEdit(int id, std::string caption, EditRule rule);

// The same control, hidden until trim mode was left / disabled in the dialog resource.
[[nodiscard]] ControlModel TrimField(ControlModel control);
[[nodiscard]] ControlModel Disabled(ControlModel control);
// The same list, empty until the page loads and fills it.
[[nodiscard]] ControlModel FilledOnLoad(ControlModel control);

// "1", "2", … as list texts.
[[nodiscard]] std::vector<std::string> Numbers(int first, int last);

}  // namespace workstation::chippages
