#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "workstation/debugger/ctk_parameters.h"
#include "workstation/debugger/int_field.h"

namespace workstation::debugger {

// How a setting of the CTK panel is entered.
enum class CtkEntry {
  kCombo,      // one of the combo box's entries
  kDecimal,    // a decimal number from 0 to `limit`
  kHexDigits,  // up to `limit` hexadecimal digits
};

struct ComboEntry {
  std::string_view text;
  std::uint8_t value;  // what the setting stores for the entry
};

struct CtkField {
  IntField<CtkParameters> access;
  std::string_view label;  // beside the control on the panel
  CtkEntry entry;
  std::span<const ComboEntry> entries;  // kCombo
  std::uint32_t limit = 0;              // kDecimal: the highest value; kHexDigits: the most digits
  std::string_view format{};            // kDecimal, kHexDigits: the edit's text at set-up
};

// The panel's settings in the order "修改" saves them (the thresholds follow).
[[nodiscard]] std::span<const CtkField> CtkFields();

// The entry a combo box shows when the panel is set up: the one at the
// index of the stored value, which is not always the entry that stores it
// (the package shows "SOP8" for 0, though "SOP8" stores 3); -1, no entry,
// past the last one.
[[nodiscard]] int SetUpEntryIndex(const CtkField& field, const CtkParameters& ctk);
// An edit's text when the panel is set up.
[[nodiscard]] std::string SetUpText(const CtkField& field, const CtkParameters& ctk);

// "CTK_THRESHOLD[3]" and the like.
[[nodiscard]] std::string ThresholdKey(int channel);

// Gives the setting under `key` (any thresholds' key of channels 0..31
// included) the value a user enters: an entry's text, or the value an entry
// stores, for a combo box; a decimal number for "适应线" and the thresholds;
// hexadecimal digits for "开启通道0X" and "ADC_EN  0X". Returns why the value
// was refused, empty when it was stored; a refused value changes nothing.
std::string AssignCtkValue(CtkParameters& ctk, std::string_view key, std::string_view value);

}  // namespace workstation::debugger
