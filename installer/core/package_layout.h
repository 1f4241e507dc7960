#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace installer::core {

// Every number in a package is little-endian; offsets count from the start
// of the file, those inside the directory from the start of the directory.

inline constexpr std::string_view kSignature = "PARCELOR-PKG-1";
inline constexpr std::size_t kHeaderSize = 48;
inline constexpr std::string_view kDirectoryTag = "Obel";
inline constexpr std::size_t kRecordSize = 140;
// The directory's stated length counts 144 bytes an entry: the 4 bytes an
// entry more than its record are zeros after the last record.
inline constexpr std::size_t kStatedBytesPerEntry = 144;
inline constexpr std::size_t kNameBytes = 76;
inline constexpr std::size_t kMaxNameLength = kNameBytes / 2 - 1;  // UTF-16 units before the terminating zero
inline constexpr std::uint32_t kPropertiesLength = 5;

using LzmaProperties = std::array<std::uint8_t, kPropertiesLength>;

struct PackageHeader {
  std::uint32_t first_data_offset = kHeaderSize;
  std::uint32_t directory_offset = 0;
  std::uint32_t directory_length = 0;  // uncompressed, as stated
  LzmaProperties directory_properties{};
  std::uint32_t properties_length = kPropertiesLength;
  std::uint32_t compressed_directory_length = 0;
};

using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;
[[nodiscard]] HeaderBytes EncodeHeader(const PackageHeader& header);
[[nodiscard]] PackageHeader DecodeHeader(std::span<const std::uint8_t, kHeaderSize> bytes);

// One directory record. The name is as it lies in the record: UTF-16 up to
// (not including) its terminating zero; `terminated` tells whether the 76
// bytes held that zero at all.
struct DirectoryRecord {
  std::u16string name;
  bool terminated = true;
  std::uint32_t parent = 0;
  std::uint32_t next_sibling = 0;
  std::uint32_t first_child = 0;
  std::uint32_t data_offset = 0;
  std::uint32_t compressed_length = 0;
  LzmaProperties properties{};
  std::uint32_t properties_length = 0;
  std::uint64_t creation_time = 0;  // Windows FILETIMEs
  std::uint64_t last_write_time = 0;
  std::uint64_t last_access_time = 0;
  std::uint32_t size = 0;  // lower 32 bits of the entry's size
  std::uint32_t attributes = 0;
};

// Writes the record into `bytes`; the name must fit (kMaxNameLength units).
void EncodeRecord(const DirectoryRecord& record, std::span<std::uint8_t, kRecordSize> bytes);
[[nodiscard]] DirectoryRecord DecodeRecord(std::span<const std::uint8_t, kRecordSize> bytes);

// Where the record of the entry at `index` (in pre-order) starts in the directory.
[[nodiscard]] constexpr std::uint32_t RecordOffset(std::size_t index) {
  return static_cast<std::uint32_t>(kDirectoryTag.size() + kRecordSize * index);
}
[[nodiscard]] constexpr std::uint64_t StatedDirectoryLength(std::size_t entries) {
  return kDirectoryTag.size() + std::uint64_t{kStatedBytesPerEntry} * entries;
}

}  // namespace installer::core
