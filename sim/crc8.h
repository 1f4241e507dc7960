#pragma once

#include <cstdint>

namespace sim {

// The check value the simulated adapter reports beside each configuration
// word (CRC-8, polynomial x^8 + x^2 + x + 1, initial value 0). The
// workstation only shows these values, so any fixed CRC serves, as long as a
// changed word changes its CRC.
[[nodiscard]] constexpr std::uint8_t Crc8(std::uint8_t byte) {
  constexpr std::uint8_t kPolynomial = 0x07;
  auto crc = byte;
  for (int bit = 0; bit < 8; ++bit) {
    crc = static_cast<std::uint8_t>((crc & 0x80) != 0 ? (crc << 1) ^ kPolynomial : crc << 1);
  }
  return crc;
}

}  // namespace sim
