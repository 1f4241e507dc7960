#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace workstation::images {

// EEPROM data from an Intel HEX or binary file, from address 0: what a
// script writes where the window edits cells. The adapter writes one KiB
// whatever the chip holds, so more would be lost and is refused.
struct EepromFile {
  std::uint32_t length = 0;  // bytes placed, trailing 0xFF trimmed; 0 when refused
  std::string refusal;       // why nothing was placed (the reader's message first, if any)
};
[[nodiscard]] EepromFile LoadEepromFile(const std::filesystem::path& path, std::span<std::uint8_t> eeprom_data);

}  // namespace workstation::images
