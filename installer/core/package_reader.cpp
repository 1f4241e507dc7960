/*
 * Opens a package file and checks it step by step before handing it over. The header must fit its
 * fields, the LZMA directory must decode to its stated length, and the directory's sibling and
 * child links must form a tree of valid records. Every check throws Damage through Refuse, so deep
 * checks stop at once; OpenPackage catches it and turns the reason into a kBadInput outcome. On
 * success the caller gets the open file, its size, the header and the rebuilt tree.
 */
#include "installer/core/package_reader.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "common/files/utf8_path.h"
#include "common/text/format.h"
#include "installer/core/entry_name.h"
#include "installer/core/installer_texts.h"
#include "installer/core/lzma_codec.h"
#include "installer/core/utf16.h"

namespace installer::core {
namespace {

namespace fs = std::filesystem;
using common::text::Format;

// Thrown inside this file only, to leave the nested checks at once; it never
// crosses OpenPackage.
struct Damage {
  std::string reason;
};

[[noreturn]] void Refuse(std::string reason) { throw Damage{std::move(reason)}; }

void ReadAt(std::FILE* file, std::uint64_t offset, std::span<std::uint8_t> bytes) {
  // A failed seek and a short read are refused alike, with a message naming the size and the
  // offset.
  if (!common::files::SeekTo(file, offset) || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    Refuse(Format("cannot read %u bytes at offset %llu", static_cast<unsigned>(bytes.size()),
                  static_cast<unsigned long long>(offset)));
  }
}

void CheckHeader(const PackageHeader& header, std::uint64_t file_size) {
  if (header.properties_length != kPropertiesLength) {
    Refuse(Format("the directory's LZMA properties are %u bytes long, not 5", header.properties_length));
  }
  // Summed in 64 bits, so a large offset plus a large length cannot wrap past the file size check.
  const std::uint64_t end = std::uint64_t{header.directory_offset} + header.compressed_directory_length;
  if (header.directory_offset < kHeaderSize || end > file_size) {
    Refuse(Format("the directory (%u bytes at offset %u) lies outside the file of %llu bytes",
                  header.compressed_directory_length, header.directory_offset,
                  static_cast<unsigned long long>(file_size)));
  }
  // With 3 entries the stated length must be 4 + 3 × 144 = 436; a length of 437 leaves a remainder
  // and is refused.
  if (header.directory_length < kDirectoryTag.size() ||
      (header.directory_length - kDirectoryTag.size()) % kStatedBytesPerEntry != 0) {
    Refuse(Format("the stated directory length %u is not 4 + 144 × entries", header.directory_length));
  }
}

// Decoded piece by piece rather than into a buffer of the stated length, so
// a huge stated length costs memory only as far as the stream backs it.
std::vector<std::uint8_t> ReadDirectory(std::FILE* file, const PackageHeader& header) {
  // The whole compressed directory is read at once; CheckHeader has already confirmed that it lies
  // within the file.
  std::vector<std::uint8_t> compressed(header.compressed_directory_length);
  ReadAt(file, header.directory_offset, compressed);
  std::vector<std::uint8_t> directory;
  std::size_t read = 0;
  RawDecoder decoder;
  const std::string error = decoder.Decode(
      header.directory_properties, header.directory_length,
      [&](std::span<std::uint8_t> room) {
        // Hands out the buffer until it is used up, then returns 0.
        const std::size_t count = std::min(room.size(), compressed.size() - read);
        std::copy_n(compressed.begin() + static_cast<std::ptrdiff_t>(read), count, room.begin());
        read += count;
        return count;
      },
      [&](std::span<const std::uint8_t> piece) {
        directory.insert(directory.end(), piece.begin(), piece.end());
        return true;
      });
  if (!error.empty()) {
    Refuse(Format("the directory does not decompress to its stated %u bytes: %s", header.directory_length, error));
  }
  return directory;
}

class TreeBuilder {
 public:
  TreeBuilder(const std::vector<std::uint8_t>& directory, const PackageHeader& header)
      : directory_(directory),
        header_(header),
        entries_((directory.size() - kDirectoryTag.size()) / kStatedBytesPerEntry),
        reached_(entries_, false) {}

  PackageTree Build() {
    if (entries_ == 0) return std::move(tree_);
    // Each chain is a child list to rebuild: its first record and the entry it belongs to.
    std::vector<std::pair<std::size_t, std::size_t>> chains{{0, PackageTree::kRoot}};
    while (!chains.empty()) {
      const auto [first, parent] = chains.back();
      chains.pop_back();
      std::vector<std::pair<std::size_t, DirectoryRecord>> chain;
      for (std::size_t record = first;;) {
        // Marking every visited record stops both a link cycle and a record shared by two lists,
        // so each record becomes at most one entry and the loop ends. Records that no link reaches
        // are not added.
        if (reached_[record]) Refuse(Format("the directory's links lead to record %d twice", static_cast<int>(record)));
        reached_[record] = true;
        chain.emplace_back(record, Decoded(record));
        const std::uint32_t next = chain.back().second.next_sibling;
        // Offset 0 means no next sibling; no record can lie there, because records start after the
        // 4-byte tag.
        if (next == 0) break;
        record = RecordAt(next, record, "next sibling");
      }
      // A child list is rebuilt in reverse record order, which restores the
      // order in which the packer found the entries.
      for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        // For example, a chain of records 5, 3, 1 is added as 1, 3, 5.
        const auto& [record, fields] = *link;
        const std::size_t entry = tree_.Add(parent, EntryOf(record, fields));
        if (fields.first_child != 0) chains.emplace_back(RecordAt(fields.first_child, record, "first child"), entry);
      }
    }
    return std::move(tree_);
  }

 private:
  std::size_t RecordAt(std::uint32_t offset, std::size_t from, const char* link) const {
    // Offset 284 is record 2 (4 + 2 × 140). Offset 100 falls inside record 0 and is refused, as is
    // any offset at or past the last record.
    const bool on_a_record = offset >= kDirectoryTag.size() && (offset - kDirectoryTag.size()) % kRecordSize == 0 &&
                             (offset - kDirectoryTag.size()) / kRecordSize < entries_;
    if (!on_a_record) {
      Refuse(
          Format("record %d names its %s at offset %u, where no record starts", static_cast<int>(from), link, offset));
    }
    return (offset - kDirectoryTag.size()) / kRecordSize;
  }

  DirectoryRecord Decoded(std::size_t record) const {
    const std::span<const std::uint8_t, kRecordSize> bytes(directory_.data() + RecordOffset(record), kRecordSize);
    DirectoryRecord fields = DecodeRecord(bytes);
    // The parent link is only checked to point at a record; the tree's parent comes from the chain
    // that reached this record.
    if (fields.parent != 0) RecordAt(fields.parent, record, "parent");
    return fields;
  }

  PackageEntry EntryOf(std::size_t record, const DirectoryRecord& fields) const {
    const auto name = Utf16ToUtf8(fields.name);
    // A record without a zero terminator, or whose UTF-16 is not valid, is refused before the
    // name's own rules are checked.
    if (!fields.terminated || !name) {
      Refuse(Format("record %d holds no valid zero-terminated name", static_cast<int>(record)));
    }
    if (const std::string refused = RefuseEntryName(fields.name); !refused.empty()) {
      Refuse(Format("record %d (\"%s\") has %s", static_cast<int>(record), *name, refused));
    }
    // A record with data offset 0 has no data and skips the data checks.
    if (fields.data_offset != 0) CheckData(record, fields);
    PackageEntry entry;
    entry.name = *name;
    entry.attributes = fields.attributes;
    entry.size = fields.size;
    entry.times = {fields.creation_time, fields.last_write_time, fields.last_access_time};
    entry.data_offset = fields.data_offset;
    entry.compressed_length = fields.compressed_length;
    entry.properties = fields.properties;
    entry.properties_length = fields.properties_length;
    return entry;
  }

  void CheckData(std::size_t record, const DirectoryRecord& fields) const {
    if (fields.properties_length != kPropertiesLength) {
      Refuse(Format("record %d has LZMA properties of %u bytes, not 5", static_cast<int>(record),
                    fields.properties_length));
    }
    const std::uint64_t end = std::uint64_t{fields.data_offset} + fields.compressed_length;
    // A file's data must lie between the header and the directory, checked in 64 bits so that the
    // sum cannot wrap.
    if (fields.data_offset < kHeaderSize || end > header_.directory_offset) {
      Refuse(Format("the data of record %d (%u bytes at offset %u) lies outside the file data",
                    static_cast<int>(record), fields.compressed_length, fields.data_offset));
    }
  }

  const std::vector<std::uint8_t>& directory_;
  const PackageHeader& header_;
  const std::size_t entries_;
  std::vector<bool> reached_;
  PackageTree tree_;
};

}  // namespace

std::optional<OpenedPackage> OpenPackage(const fs::path& path, PackageOutcome& failure) {
  OpenedPackage package;
  package.path = path;
  package.file.reset(common::files::OpenFile(path, "rb"));
  if (!package.file) {
    // Two messages, the first formatted with errno as it stands right after the failed open.
    failure = {PackageStatus::kBadInput, {Format(texts::kCannotOpenFile, errno), std::string(texts::kMapFailed)}, 0};
    return std::nullopt;
  }
  try {
    std::error_code error;
    package.file_size = fs::file_size(path, error);
    if (error) Refuse("cannot tell its length: " + error.message());
    if (package.file_size < kHeaderSize) Refuse("the file is shorter than the 48-byte header");
    HeaderBytes header{};
    ReadAt(package.file.get(), 0, header);
    package.header = DecodeHeader(header);
    CheckHeader(package.header, package.file_size);
    const auto directory = ReadDirectory(package.file.get(), package.header);
    package.tree = TreeBuilder(directory, package.header).Build();
  } catch (const Damage& damage) {
    failure = PackageOutcome::Failure(PackageStatus::kBadInput,
                                      common::files::Utf8Of(path) + ": damaged package: " + damage.reason);
    return std::nullopt;
  }
  return package;
}

}  // namespace installer::core
