/*
 * Builds the dump byte by byte, and every sixteenth byte starts a new line with its five-digit
 * address.
 */
#include "common/hex/hex_dump.h"

namespace common::hex {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr std::size_t kBytesPerLine = 16;
constexpr std::size_t kAddressWidth = 5;

}  // namespace

std::string HexDump(std::span<const std::uint8_t> bytes, std::string_view line_end) {
  const std::size_t lines = (bytes.size() + kBytesPerLine - 1) / kBytesPerLine;
  std::string text;
  text.reserve(lines * (2 + kAddressWidth + 2 + line_end.size()) + bytes.size() * 3);
  for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
    if (offset % kBytesPerLine == 0) {
      text += "0x";
      // Five nibbles, most significant first, with shifts going from 20 down to 4: offset 0x1230
      // gives "01230".
      for (std::size_t shift = 4 * kAddressWidth; shift != 0; shift -= 4) {
        text += kDigits[(offset >> (shift - 4)) & 0xF];
      }
      text += ": ";
    }
    text += kDigits[bytes[offset] >> 4];
    text += kDigits[bytes[offset] & 0xF];
    text += ' ';
    // Comes only after the sixteenth byte, so a shorter last line gets no line_end.
    if (offset % kBytesPerLine == kBytesPerLine - 1) text += line_end;
  }
  return text;
}

}  // namespace common::hex
