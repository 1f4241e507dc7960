#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

inline constexpr int kChipTypes = 14;  // IC_type 0..13
inline constexpr std::size_t kFlashBytes = 0x10000;
inline constexpr std::size_t kEepromBytes = 0x8000;
inline constexpr std::size_t kConfigWords = 31;  // words 0..30; the largest family uses word 30
inline constexpr std::size_t kTrimBytes = 38;    // the largest trim write: 19 values and their 19 flags
inline constexpr std::uint8_t kErased = 0xFF;

// The target chip behind the adapter: the memories that survive when the
// adapter is unplugged. A fresh chip has erased flash and EEPROM and the
// configuration its type is delivered with, which passes the workstation's
// checks for that type.
struct TargetChip {
  explicit TargetChip(int IC_type);

  // Stores a word the host sends without its complement; the chip keeps the
  // complement itself.
  void SetWord(std::size_t word, std::uint8_t value);
  [[nodiscard]] bool InverseIntact(std::size_t word) const;

  int IC_type;
  std::vector<std::uint8_t> flash;
  std::vector<std::uint8_t> eeprom;
  std::array<std::uint8_t, kConfigWords> words{};
  std::array<std::uint8_t, kConfigWords> inverses{};  // as stored, which may not be the complement
  std::array<std::uint8_t, kTrimBytes> trim{};
};

}  // namespace sim
