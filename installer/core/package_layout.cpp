/*
 * Serialises the package header and directory records to fixed little-endian byte layouts, and
 * reads them back. Put and Get move integers of any width byte by byte, least significant byte
 * first. The encoders zero the whole buffer first, so every gap between fields reads as zero.
 */
#include "installer/core/package_layout.h"

#include <algorithm>

namespace installer::core {
namespace {

template <typename Integer>
void Put(std::span<std::uint8_t> bytes, std::size_t at, Integer value) {
  // Byte i takes bits 8i to 8i+7. For example, a uint32 of 0x12345678 put at offset 16 fills bytes
  // 16 to 19 with 78 56 34 12.
  for (std::size_t i = 0; i < sizeof(Integer); ++i) {
    bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
  }
}

template <typename Integer>
Integer Get(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint64_t value = 0;
  // Each byte is widened to 64 bits before shifting, so an 8-byte time shifts without overflow.
  for (std::size_t i = 0; i < sizeof(Integer); ++i) value |= std::uint64_t{bytes[at + i]} << (8 * i);
  return static_cast<Integer>(value);
}

void PutProperties(std::span<std::uint8_t> bytes, std::size_t at, const LzmaProperties& properties) {
  std::copy(properties.begin(), properties.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

LzmaProperties GetProperties(std::span<const std::uint8_t> bytes, std::size_t at) {
  LzmaProperties properties;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), properties.size(), properties.begin());
  return properties;
}

}  // namespace

HeaderBytes EncodeHeader(const PackageHeader& header) {
  HeaderBytes bytes{};
  // The signature fills the bytes before offset 16. The bytes it leaves, and the gaps after the
  // 4-byte first data offset (20 to 23) and after the 5-byte properties (37 to 39), stay zero.
  std::copy(kSignature.begin(), kSignature.end(), bytes.begin());
  Put(bytes, 16, header.first_data_offset);
  Put(bytes, 24, header.directory_offset);
  Put(bytes, 28, header.directory_length);
  PutProperties(bytes, 32, header.directory_properties);
  Put(bytes, 40, header.properties_length);
  Put(bytes, 44, header.compressed_directory_length);
  return bytes;
}

PackageHeader DecodeHeader(std::span<const std::uint8_t, kHeaderSize> bytes) {
  PackageHeader header;
  header.first_data_offset = Get<std::uint32_t>(bytes, 16);
  header.directory_offset = Get<std::uint32_t>(bytes, 24);
  header.directory_length = Get<std::uint32_t>(bytes, 28);
  header.directory_properties = GetProperties(bytes, 32);
  header.properties_length = Get<std::uint32_t>(bytes, 40);
  header.compressed_directory_length = Get<std::uint32_t>(bytes, 44);
  return header;
}

void EncodeRecord(const DirectoryRecord& record, std::span<std::uint8_t, kRecordSize> bytes) {
  std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
  // At most 37 units are written, in bytes 0 to 73, so bytes 74 and 75 always stay the zero
  // terminator; a longer name is cut.
  for (std::size_t i = 0; i < record.name.size() && i < kMaxNameLength; ++i) Put(bytes, 2 * i, record.name[i]);
  Put(bytes, 76, record.parent);
  Put(bytes, 80, record.next_sibling);
  Put(bytes, 84, record.first_child);
  Put(bytes, 88, record.data_offset);
  Put(bytes, 92, record.compressed_length);
  // Properties take bytes 96 to 100; bytes 101 to 103 stay zero.
  PutProperties(bytes, 96, record.properties);
  Put(bytes, 104, record.properties_length);
  Put(bytes, 108, record.creation_time);
  Put(bytes, 116, record.last_write_time);
  Put(bytes, 124, record.last_access_time);
  Put(bytes, 132, record.size);
  Put(bytes, 136, record.attributes);
}

DirectoryRecord DecodeRecord(std::span<const std::uint8_t, kRecordSize> bytes) {
  DirectoryRecord record;
  record.terminated = false;
  // Reads up to all 38 units; if none of them is zero, terminated stays false and the name holds
  // all 38.
  for (std::size_t i = 0; i < kNameBytes / 2; ++i) {
    const auto unit = Get<char16_t>(bytes, 2 * i);
    if (unit == 0) {
      record.terminated = true;
      break;
    }
    record.name += unit;
  }
  record.parent = Get<std::uint32_t>(bytes, 76);
  record.next_sibling = Get<std::uint32_t>(bytes, 80);
  record.first_child = Get<std::uint32_t>(bytes, 84);
  record.data_offset = Get<std::uint32_t>(bytes, 88);
  record.compressed_length = Get<std::uint32_t>(bytes, 92);
  record.properties = GetProperties(bytes, 96);
  record.properties_length = Get<std::uint32_t>(bytes, 104);
  record.creation_time = Get<std::uint64_t>(bytes, 108);
  record.last_write_time = Get<std::uint64_t>(bytes, 116);
  record.last_access_time = Get<std::uint64_t>(bytes, 124);
  record.size = Get<std::uint32_t>(bytes, 132);
  record.attributes = Get<std::uint32_t>(bytes, 136);
  return record;
}

}  // namespace installer::core
