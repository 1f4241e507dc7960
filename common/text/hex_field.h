#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace common::text {

// The byte a hexadecimal edit field gives (the chip pages' fields and the
// EEPROM grid's cells alike): at most nine characters of its text (what a
// ten-byte buffer holds) scanned like "%x" (blanks, a sign and a 0x prefix
// allowed), low 8 bits; 0 when the text does not start with a hexadecimal number.
[[nodiscard]] inline std::uint8_t ParseHexField(std::string_view text) {
  constexpr std::size_t kBufferChars = 9;
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  text = text.substr(0, kBufferChars);
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const std::string_view rest = text.substr(at);
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') && digit(rest[2]) >= 0) at += 2;
  std::uint32_t value = 0;
  for (; at < text.size() && digit(text[at]) >= 0; ++at)
    value = value * 16 + static_cast<std::uint32_t>(digit(text[at]));
  return static_cast<std::uint8_t>(negative ? 0U - value : value);
}

// Whether `text` is a hexadecimal number as a user means one: digits 0-9 and
// a-f (either case), an optional 0x before them, at most eight digits. Text
// typed on a command line is checked with it, where ParseHexField would take
// a slip for 0.
[[nodiscard]] inline bool IsHexNumber(std::string_view text) {
  constexpr std::size_t kMaxDigits = 8;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty() || text.size() > kMaxDigits) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace common::text
