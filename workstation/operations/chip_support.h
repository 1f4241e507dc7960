#pragma once

#include <optional>
#include <string_view>

#include "workstation/shell/chip_catalogue.h"

namespace workstation::operations {

// Operations the programming page runs only for chips that have what they
// need; its visible buttons never offer them otherwise, a script could.
enum class Needs { kConfigWordWrite, kSerialCode, kEeprom };

// Why `chip` cannot run an operation with that need, after its label
// ("has no EEPROM"); nullopt when it can.
[[nodiscard]] constexpr std::optional<std::string_view> Lacking(const shell::ChipEntry& chip, Needs needs) {
  switch (needs) {
    case Needs::kConfigWordWrite:
      if (chip.programming.config_word_steps == 0) {
        return "has no configuration-word write of its own: `program` writes its words";
      }
      break;
    case Needs::kSerialCode:
      if (!chip.programming.serial_code) {
        return "has no serial code (only ZQ4905/ZQ4805, ZQ4904 and ZQ4903/ZQ4803 do)";
      }
      break;
    case Needs::kEeprom:
      if (chip.eeprom == shell::EepromKind::kNoEeprom) return "has no EEPROM";
      break;
  }
  return std::nullopt;
}

}  // namespace workstation::operations
