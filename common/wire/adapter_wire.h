#pragma once

#include <cstddef>
#include <cstdint>

// The adapter's command set: the command codes sent to it and the answer
// bytes with a fixed meaning. Shared by the workstation and the simulated
// adapter, which must speak the same bytes but not reuse the workstation's
// logic.
namespace common::wire {

enum Command : std::uint8_t {
  CMD_GET_VERSION = 0x7F,
  CMD_READY = 0x80,
  CMD_ENTER_PROG = 0x81,
  CMD_READ_CONFIG = 0x82,
  CMD_ERASE_MAIN = 0x83,
  CMD_WRITE_CFG0 = 0x84,
  CMD_WRITE_FLASH = 0x85,
  CMD_READ_FLASH = 0x86,
  CMD_EXIT_PROG = 0x87,
  CMD_ERASE_INFO = 0x88,
  CMD_WRITE_CONFIG = 0x89,
  CMD_POWER_3V = 0x8A,
  CMD_POWER_5V = 0x8B,
  CMD_POWER_OFF = 0x8C,
  CMD_WRITE_TRIM = 0x8D,
  CMD_ERASE_EEPROM = 0x8E,
  CMD_WRITE_EEPROM = 0x8F,
  CMD_READ_EEPROM = 0x90,
  CMD_ERASE_SYSTEM = 0x91,
  CMD_DEBUG_START = 0xB0,
  CMD_DEBUG_POWER = 0xB1,
  CMD_DEBUG_COMM = 0xB2,
  CMD_DEBUG_RESUME = 0xB3,
  CMD_DEBUG_PAUSE = 0xB4,
  CMD_DEBUG_STOP = 0xB5,
  CMD_DEBUG_PARAMS = 0xB6,
};

// The adapter the workstation drives, and the firmware version it expects.
inline constexpr std::uint16_t kAdapterVendorId = 0x0483;
inline constexpr std::uint16_t kAdapterProductId = 0x5750;
inline constexpr std::uint16_t kAdapterVersion = 0x0200;
inline constexpr std::uint8_t kExpectedFirmware[6] = {'V', 1, 0, 1, 1, 'a'};

// Answer bytes with a fixed meaning.
inline constexpr std::uint8_t kInProgrammingMode = 0x87;             // R[2] of 0x81 and 0x87
inline constexpr std::uint8_t kPowerOk = 0xAA;                       // R[2] of 0x8A..0x8C
inline constexpr std::uint8_t kRefused = 'V';                        // R[4] of a 0x85 answer
inline constexpr std::uint8_t kReadRefused[3] = {0xAA, 0xBB, 0xCC};  // R[1..3] of a refused read block
inline constexpr std::uint8_t kFrameMarker = 0xAE;                   // first byte of a touch frame
inline constexpr std::uint8_t kFrameEnd = 0xFF;

// Touch frames arrive in fragments of 60 bytes (answer 0xB3).
inline constexpr std::size_t kFragmentBytes = 60;
inline constexpr std::size_t kMaxChannels = 32;

// Images move in 64-byte reports; EEPROM writes always announce 1024 bytes.
inline constexpr std::size_t kTransferPiece = 64;
inline constexpr std::uint32_t kEepromTransferBytes = 1024;

}  // namespace common::wire
