#pragma once

#include <cstdint>

// The adapter's command set: command codes sent to it, answer codes and the
// status codes the link raises. Shared with the simulated adapter, which must
// speak the same bytes but not reuse the workstation's logic.
namespace orvik::protocol {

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

// Programming statuses (to the programming page).
enum LinkStatusCode : int {
  ST_NO_DEVICE = 0,
  ST_DEVICE_FOUND = 1,
  ST_TIMEOUT = 2,
  ST_VERSION_OK = 3,
  ST_READY = 4,
  ST_PROG_MODE = 5,
  ST_EXIT_PROG = 6,
  ST_CONFIG_DATA = 7,
  ST_ERASE_MAIN = 8,
  ST_CFG0 = 9,
  ST_WRITE_START = 10,
  ST_WRITE_STEP = 11,
  ST_WRITE_DONE = 12,
  ST_READ_START = 13,
  ST_READ_STEP = 14,
  ST_READ_DONE = 15,
  ST_ERASE_INFO = 16,
  ST_POWER_3V = 17,
  ST_POWER_5V = 18,
  ST_POWER_OFF = 19,
  ST_TRIM = 20,
  ST_ERASE_EEPROM = 21,
  ST_EE_WRITE_START = 22,
  ST_EE_STEP = 23,
  ST_EE_WRITE_DONE = 24,
  ST_EE_READ_START = 25,
  ST_EE_READ_DONE = 26,
  ST_WRITE_CRC_ERR = 27,
  ST_READ_CRC_ERR = 28,
  ST_READ_CHECK_ERR = 29,
  ST_ERASE_SYSTEM = 30,
  ST_VERSION_BAD = 31,
};

// Debugging statuses (to the debug page). DS_TIMEOUT is raised by the debug
// page itself, never by the link.
enum DebugStatusCode : int {
  DS_STARTED = 0,
  DS_TIMEOUT = 1,
  DS_POWER = 2,
  DS_COMM = 3,
  DS_FRAME_OK = 4,
  DS_FRAME_BAD = 5,
  DS_PARAMS = 6,
};

// The adapter this workstation drives, and the firmware version it expects.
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

}  // namespace orvik::protocol
