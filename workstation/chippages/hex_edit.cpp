/*
 * Turns an edit field's text into a byte with a hand-written scan: blanks, a sign, an optional
 * prefix, then hex digits gathered into a 32-bit value and cut to its low eight bits.
 */
#include "workstation/chippages/hex_edit.h"

#include <cctype>

namespace workstation::chippages {
namespace {

constexpr std::size_t kBufferChars = 9;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::uint8_t ParseHexEdit(std::string_view text) {
  // The text is cut first, so leading blanks use up part of the nine characters.
  text = text.substr(0, kBufferChars);
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const std::string_view rest = text.substr(at);
  // The prefix is skipped only when a digit follows it, so "0x" alone reads as 0 from its leading
  // zero.
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') && HexDigit(rest[2]) >= 0) at += 2;
  std::uint32_t value = 0;
  for (; at < text.size() && HexDigit(text[at]) >= 0; ++at)
    value = value * 16 + static_cast<std::uint32_t>(HexDigit(text[at]));
  // Negation and overflow wrap modulo 2^32 and only the low byte is kept: "-1" gives 0xFF, "1A3"
  // gives 0xA3.
  return static_cast<std::uint8_t>(negative ? 0U - value : value);
}

}  // namespace workstation::chippages
