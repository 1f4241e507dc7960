/*
 * Reads and writes package bytes at fixed offsets, so tests can check the packer against the
 * layout instead of against installer/core. ParsePackage takes the 48-byte header, decodes the
 * directory through DecodeKnownSize and walks its fixed-width records. HandPackage::Build goes the
 * other way. It places each record's stream after the header in record order, then the directory's
 * stream last, and fills the header offsets once both are known. Record links are byte offsets
 * into the decompressed directory, the values At computes, so hand-built trees and parsed records
 * compare directly.
 */
#pragma once

#include <lzma.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/installer/literal_lzma.h"

// The package layout written out again from the format's description, apart
// from installer/core, so tests catch a writer or reader that drifts from it.
namespace installer::testing {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kProperties[5] = {0x5D, 0x00, 0x00, 0x00, 0x01};  // lc 3, lp 0, pb 2, 16 MiB

inline std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  // The top byte is widened to 32 bits first, because shifting a promoted int left by 24 could
  // reach its sign bit. The lower three shifts fit in an int.
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}
inline std::uint64_t Le64(std::span<const std::uint8_t> bytes, std::size_t at) {
  return Le32(bytes, at) | (std::uint64_t{Le32(bytes, at + 4)} << 32);
}
inline void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
inline void PutLe64(Bytes& bytes, std::size_t at, std::uint64_t value) {
  PutLe32(bytes, at, static_cast<std::uint32_t>(value));
  PutLe32(bytes, at + 4, static_cast<std::uint32_t>(value >> 32));
}

// Decodes a raw LZMA1 stream of known size through liblzma's .lzma reader
// (properties, 64-bit size, stream), the way LzmaUncompress is driven:
// with or without an end marker. nullopt when it does not decode.
inline std::optional<Bytes> DecodeKnownSize(std::span<const std::uint8_t> properties,
                                            std::span<const std::uint8_t> stream, std::uint64_t size) {
  // liblzma's .lzma reader wants 5 property bytes, then the uncompressed size as 8 little-endian
  // bytes, then the stream.
  Bytes alone(properties.begin(), properties.end());
  for (int i = 0; i < 8; ++i) alone.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
  alone.insert(alone.end(), stream.begin(), stream.end());
  lzma_stream decoder = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&decoder, UINT64_MAX) != LZMA_OK) return std::nullopt;
  // One byte more than expected, so a stream that decodes past `size` shows up as produced != size
  // instead of stopping at the buffer's end.
  Bytes out(size + 1);
  decoder.next_in = alone.data();
  decoder.avail_in = alone.size();
  decoder.next_out = out.data();
  decoder.avail_out = out.size();
  // A single call with LZMA_FINISH, since all input is present at once; anything short of
  // LZMA_STREAM_END means the stream was cut or damaged.
  const lzma_ret result = lzma_code(&decoder, LZMA_FINISH);
  const std::size_t produced = out.size() - decoder.avail_out;
  lzma_end(&decoder);
  if (result != LZMA_STREAM_END || produced != size) return std::nullopt;
  out.resize(size);
  return out;
}

struct ParsedRecord {
  std::u16string name;
  std::uint32_t offset, parent, next_sibling, first_child, data_offset, compressed_length, properties_length, size,
      attributes;
  Bytes properties;
  std::uint64_t creation, last_write, last_access;
};

struct ParsedPackage {
  Bytes header;
  Bytes directory;                    // decompressed
  std::vector<ParsedRecord> records;  // in directory order
};

// Fields are taken as stored, with no checks beyond the record bounds. A directory that fails to
// decode leaves `directory` empty and so gives no records.
inline ParsedPackage ParsePackage(const Bytes& file) {
  ParsedPackage parsed;
  parsed.header.assign(file.begin(), file.begin() + 48);
  const std::uint32_t directory_offset = Le32(file, 24);
  const std::uint32_t compressed = Le32(file, 44);
  parsed.directory = DecodeKnownSize(std::span(file).subspan(32, 5),
                                     std::span(file).subspan(directory_offset, compressed), Le32(file, 28))
                         .value_or(Bytes{});
  // Records step 140 bytes, but the count comes from the stated length at 144 per entry. A stated
  // 436 gives (436 - 4) / 144 = 3 records, at 4, 144 and 284, ending at 424. The loop also stops
  // where a record would run past the decoded bytes.
  for (std::size_t at = 4; at + 140 <= parsed.directory.size() && (at - 4) / 140 < (Le32(file, 28) - 4) / 144;
       at += 140) {
    ParsedRecord record{};
    // The name is UTF-16LE in the first 76 bytes, at most 38 units, cut at the first zero unit; a
    // name filling all 76 bytes is read in full.
    for (std::size_t i = 0; i < 76 && (parsed.directory[at + i] | parsed.directory[at + i + 1]) != 0; i += 2) {
      record.name += static_cast<char16_t>(parsed.directory[at + i] | (parsed.directory[at + i + 1] << 8));
    }
    const std::span<const std::uint8_t> bytes(parsed.directory);
    // The record's own offset, the value that the parent, sibling and child fields of other
    // records hold.
    record.offset = static_cast<std::uint32_t>(at);
    record.parent = Le32(bytes, at + 76);
    record.next_sibling = Le32(bytes, at + 80);
    record.first_child = Le32(bytes, at + 84);
    record.data_offset = Le32(bytes, at + 88);
    record.compressed_length = Le32(bytes, at + 92);
    // Five property bytes at 96; bytes 101 to 103 are skipped, and the stated property length
    // follows at 104.
    record.properties.assign(bytes.begin() + at + 96, bytes.begin() + at + 101);
    record.properties_length = Le32(bytes, at + 104);
    record.creation = Le64(bytes, at + 108);
    record.last_write = Le64(bytes, at + 116);
    record.last_access = Le64(bytes, at + 124);
    record.size = Le32(bytes, at + 132);
    record.attributes = Le32(bytes, at + 136);
    parsed.records.push_back(record);
  }
  return parsed;
}

// A package put together by hand, field by field. Streams are the literal
// encoder's, without end markers, unless a record brings its own bytes.
struct HandRecord {
  std::u16string name{};
  std::uint32_t parent = 0, next_sibling = 0, first_child = 0;
  std::string content{};   // coded into the file data when `stream` is empty
  Bytes stream{};          // raw bytes to place as the data instead
  std::uint32_t size = 0;  // 0: the content's length
  std::uint32_t attributes = 0x20;
  std::uint64_t last_write = 0;
  // When set, these replace the values Build derives from the stream, so a test can state offsets
  // or lengths that disagree with the data.
  std::optional<std::uint32_t> data_offset{}, compressed_length{}, properties_length{};
  // False fills the whole 76-byte name area with 'x', so no zero unit ends the name.
  bool terminated = true;
};

struct HandPackage {
  std::vector<HandRecord> records;
  std::optional<std::uint32_t> stated_length;  // header field 28, default 4 + 144 × records
  Bytes directory_stream;                      // default: the literal encoder's stream of the directory

  // Each record's stream is appended right after the 48-byte header in record order, so each data
  // offset is the file size at that moment. The directory stream goes last, once every record is
  // placed.
  Bytes Build() const {
    Bytes file(48, 0);
    const std::string signature = "PARCELOR-PKG-1";
    std::copy(signature.begin(), signature.end(), file.begin());
    PutLe32(file, 16, 48);
    Bytes directory(4 + 144 * records.size(), 0);
    std::copy_n("Obel", 4, directory.begin());
    for (std::size_t i = 0; i < records.size(); ++i) {
      const HandRecord& record = records[i];
      const std::size_t at = 4 + 140 * i;
      // Names longer than 38 units are cut to fit the 76-byte field.
      for (std::size_t u = 0; u < record.name.size() && u < 38; ++u) {
        directory[at + 2 * u] = static_cast<std::uint8_t>(record.name[u]);
        directory[at + 2 * u + 1] = static_cast<std::uint8_t>(record.name[u] >> 8);
      }
      if (!record.terminated) std::fill_n(directory.begin() + at, 76, 'x');
      PutLe32(directory, at + 76, record.parent);
      PutLe32(directory, at + 80, record.next_sibling);
      PutLe32(directory, at + 84, record.first_child);
      Bytes stream = record.stream;
      if (stream.empty() && !record.content.empty()) {
        stream = EncodeLiterals({reinterpret_cast<const std::uint8_t*>(record.content.data()), record.content.size()});
      }
      // Records without data, such as folders, get offset 0, no property bytes and property length
      // 0.
      const auto offset = static_cast<std::uint32_t>(stream.empty() ? 0 : file.size());
      file.insert(file.end(), stream.begin(), stream.end());
      PutLe32(directory, at + 88, record.data_offset.value_or(offset));
      PutLe32(directory, at + 92, record.compressed_length.value_or(static_cast<std::uint32_t>(stream.size())));
      if (!stream.empty()) std::copy_n(kProperties, 5, directory.begin() + at + 96);
      PutLe32(directory, at + 104, record.properties_length.value_or(stream.empty() ? 0 : 5));
      // Only last write is set; creation at 108 and last access at 124 stay zero.
      PutLe64(directory, at + 116, record.last_write);
      PutLe32(directory, at + 132, record.size != 0 ? record.size : static_cast<std::uint32_t>(record.content.size()));
      PutLe32(directory, at + 136, record.attributes);
    }
    // A given directory_stream is placed as is, so a damaged or foreign stream can sit behind a
    // header that still states the directory's real size.
    const Bytes stream = directory_stream.empty() ? EncodeLiterals(directory) : directory_stream;
    // The directory stream's offset is the file size after all record data, taken before that
    // stream is appended.
    PutLe32(file, 24, static_cast<std::uint32_t>(file.size()));
    PutLe32(file, 28, stated_length.value_or(static_cast<std::uint32_t>(directory.size())));
    std::copy_n(kProperties, 5, file.begin() + 32);
    PutLe32(file, 40, 5);
    PutLe32(file, 44, static_cast<std::uint32_t>(stream.size()));
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
  }
};

// Record offsets of the n-th record.
constexpr std::uint32_t At(std::uint32_t index) { return 4 + 140 * index; }

}  // namespace installer::testing
