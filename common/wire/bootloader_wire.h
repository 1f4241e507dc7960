#pragma once

#include <cstddef>
#include <cstdint>

// The adapter's USB bootloader: same vendor and product ids as the adapter,
// version 0x0100. Shared by the firmware updater and the simulated
// bootloader.
namespace common::wire {

inline constexpr std::uint16_t kBootloaderVendorId = 0x0483;
inline constexpr std::uint16_t kBootloaderProductId = 0x5750;
inline constexpr std::uint16_t kBootloaderVersion = 0x0100;

enum BootCommand : std::uint8_t {
  BOOT_CONNECT = 0xE0,     // OUT[2] = 0xAA; answer 0xE0
  BOOT_ERASE = 0xE1,       // OUT[2] = 0x40; answer 0xE1, R[2] = 1 when erased
  BOOT_WRITE = 0xE2,       // OUT[2] page, OUT[3] row, OUT[4] half row, OUT[5..36] data; answer 0xE3
  BOOT_WRITE_ECHO = 0xE3,  // R[2..36] = OUT[2..36]
  BOOT_FINISH = 0xE4,      // OUT[2] = 1 image complete, 0 abort; answer 0xE4
};

inline constexpr std::uint8_t kConnectKey = 0xAA;
inline constexpr std::uint8_t kEraseKey = 0x40;
inline constexpr std::uint8_t kFinishComplete = 1;  // BOOT_FINISH OUT[2]: the image is complete
inline constexpr std::uint8_t kFinishAbort = 0;     // BOOT_FINISH OUT[2]: the update was abandoned
inline constexpr std::size_t kBlockBytes = 32;

}  // namespace common::wire
