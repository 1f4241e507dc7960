/*
 * Writes Intel HEX text for tests: a record carries its byte count, a 16-bit address, its type,
 * its data and a checksum, all as uppercase hex. The file builder cuts an image into type 0
 * records from address 0 and closes it with the fixed end-of-file record.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// One Intel HEX record with a correct checksum, ending with `line_end`.
inline std::string IntelHexRecord(unsigned address, unsigned type, std::span<const std::uint8_t> data,
                                  std::string_view line_end = "\n") {
  // The checksum adds the count, both address bytes, the type and the data, then takes the two's
  // complement of the low byte; e.g. count 0, address 0, type 1 gives 1, hence FF.
  unsigned sum = static_cast<unsigned>(data.size()) + ((address >> 8) & 0xFF) + (address & 0xFF) + type;
  char field[16];
  std::snprintf(field, sizeof field, ":%02X%04X%02X", static_cast<unsigned>(data.size()), address & 0xFFFF, type);
  std::string line = field;
  for (const auto byte : data) {
    std::snprintf(field, sizeof field, "%02X", byte);
    line += field;
    sum += byte;
  }
  std::snprintf(field, sizeof field, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return line + field + std::string(line_end);
}

inline std::string IntelHexRecord(unsigned address, unsigned type, const std::vector<std::uint8_t>& data) {
  return IntelHexRecord(address, type, std::span<const std::uint8_t>(data));
}

// A whole file: `image` from address 0 in records of `record_size` bytes,
// then the end-of-file record, as compilers write it.
inline std::string IntelHexFile(std::span<const std::uint8_t> image, std::size_t record_size = 16,
                                std::string_view line_end = "\n") {
  std::string text;
  // Each record has 11 fixed characters plus two per data byte and the line end.
  text.reserve(image.size() / record_size * (11 + 2 * record_size + line_end.size()) + 64);
  for (std::size_t at = 0; at < image.size(); at += record_size) {
    // The last record may be shorter; 40 bytes in records of 16 give 16, 16 and 8.
    const std::size_t count = std::min(record_size, image.size() - at);
    text += IntelHexRecord(static_cast<unsigned>(at), 0, image.subspan(at, count), line_end);
  }
  return text + ":00000001FF" + std::string(line_end);
}

}  // namespace test_support
