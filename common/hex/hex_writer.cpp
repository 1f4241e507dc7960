/*
 * Writes Intel HEX records of up to 16 bytes each: ':', count, address high and low, type 00,
 * data, checksum. AppendByte adds every byte it writes to the record's sum.
 */
#include "common/hex/hex_writer.h"

#include <algorithm>

namespace common::hex {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr std::size_t kRecordBytes = 16;

void AppendByte(std::string& text, std::uint8_t byte, std::uint8_t& sum) {
  text += kDigits[byte >> 4];
  text += kDigits[byte & 0xF];
  sum = static_cast<std::uint8_t>(sum + byte);
}

}  // namespace

std::string WriteHexText(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() / kRecordBytes + 2) * (11 + 2 * kRecordBytes + 1));
  for (std::size_t address = 0; address < bytes.size(); address += kRecordBytes) {
    const std::size_t count = std::min(kRecordBytes, bytes.size() - address);
    std::uint8_t sum = 0;
    text += ':';
    AppendByte(text, static_cast<std::uint8_t>(count), sum);
    AppendByte(text, static_cast<std::uint8_t>(address >> 8), sum);
    AppendByte(text, static_cast<std::uint8_t>(address), sum);
    AppendByte(text, 0x00, sum);
    for (std::size_t i = 0; i < count; ++i) AppendByte(text, bytes[address + i], sum);
    std::uint8_t ignored = 0;
    // The checksum is the two's complement of the sum, so a record's bytes add to 0 mod 256: a sum
    // of 0x1C gives E4.
    AppendByte(text, static_cast<std::uint8_t>(-sum), ignored);
    text += '\n';
  }
  text += ":00000001FF\n";
  return text;
}

}  // namespace common::hex
