#pragma once

#include <array>
#include <cstdint>

namespace common::hex {

namespace detail {
// Letters beyond F are not rejected: 'G' counts 16, 'z' 35. Files that relied
// on that still load the same bytes, so the table keeps it.
constexpr std::array<std::uint8_t, 256> MakeNibbleTable() {
  std::array<std::uint8_t, 256> table{};
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::uint8_t>(c - 48);
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<std::uint8_t>(c - 55);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<std::uint8_t>(c - 87);
  return table;
}
inline constexpr std::array<std::uint8_t, 256> kNibble = MakeNibbleTable();
}  // namespace detail

// Two characters to first x 16 + second, each converted on its own; any other
// character counts 0. The sum can exceed 255 ("ZZ" is 595); byte callers keep
// its low 8 bits.
[[nodiscard]] constexpr unsigned HexPair(char first, char second) {
  return detail::kNibble[static_cast<unsigned char>(first)] * 16U + detail::kNibble[static_cast<unsigned char>(second)];
}

[[nodiscard]] constexpr std::uint8_t HexPairByte(char first, char second) {
  return static_cast<std::uint8_t>(HexPair(first, second));
}

}  // namespace common::hex
