#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/hex/image_buffer.h"
#include "workstation/images/write_image.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::images {

inline constexpr std::size_t kEepromBufferSize = 0x8000;
using EepromBuffer = std::array<std::uint8_t, kEepromBufferSize>;

// The programming page's four buffers (too large for a stack: hold them on
// the heap) and the anti-serial-code mode a production file carries.
struct ProgrammingBuffers {
  ProgrammingBuffers() {
    common::hex::Erase(write.buffer);
    common::hex::Erase(read);
    eeprom_write.fill(common::hex::kErased);
    eeprom_read.fill(common::hex::kErased);
  }

  WriteImage write;
  common::hex::ImageBuffer read;
  EepromBuffer eeprom_write;
  EepromBuffer eeprom_read;
  int anti_serial_selection = 2;  // 0 normal, 1 high-end, 2 none
};

// Where a chip keeps the EEPROM data to write and the data read back: inside
// the flash buffers at 0x9000 (2 KiB) or the EEPROM buffers. Empty for a chip
// without an EEPROM.
[[nodiscard]] inline std::span<std::uint8_t> EepromWriteData(ProgrammingBuffers& buffers, int IC_type) {
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  if (chip == nullptr || chip->eeprom == shell::EepromKind::kNoEeprom) return {};
  if (chip->eeprom == shell::EepromKind::kFlashBlock)
    return {buffers.write.buffer.data() + shell::kEepromBlockOffset, shell::kEepromBlockSize};
  return buffers.eeprom_write;
}
[[nodiscard]] inline std::span<std::uint8_t> EepromReadData(ProgrammingBuffers& buffers, int IC_type) {
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  if (chip == nullptr || chip->eeprom == shell::EepromKind::kNoEeprom) return {};
  if (chip->eeprom == shell::EepromKind::kFlashBlock)
    return {buffers.read.data() + shell::kEepromBlockOffset, shell::kEepromBlockSize};
  return buffers.eeprom_read;
}

// An edited cell of either EEPROM table (byte `index` of the table): stored
// in the data to write of the selected chip; ignored for a chip without an
// EEPROM or an index outside its data.
inline void StoreEepromCell(ProgrammingBuffers& buffers, int IC_type, std::size_t index, std::uint8_t value) {
  const auto data = EepromWriteData(buffers, IC_type);
  if (index < data.size()) data[index] = value;
}

}  // namespace workstation::images
