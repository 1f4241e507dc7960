/*
 * Packs a scanned SourceTree into one package file. It first writes room for the header, then each
 * file's compressed data, then the compressed directory, and finally seeks back to write the real
 * header over that room before Commit renames the staged file into place. offset_ counts every
 * byte written so far, so it is the file position each data or directory offset is taken from.
 * WriteFileData stores each entry's offset, lengths and actual size in the caller's tree, and
 * WriteDirectory then encodes those entries, so the two must run in that order.
 */
#include "installer/core/package_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/files/staged_file.h"
#include "common/files/utf8_path.h"
#include "common/text/format.h"
#include "installer/core/budget_pool.h"
#include "installer/core/compression_pipeline.h"
#include "installer/core/installer_texts.h"
#include "installer/core/lzma_codec.h"
#include "installer/core/utf16.h"

namespace installer::core {
namespace {

namespace fs = std::filesystem;
using common::files::StagedFile;
using common::text::Format;

// Offsets and lengths are stored as uint32, so a write whose end would pass this value is refused
// before it is made.
constexpr std::uint64_t kLargestOffset = std::numeric_limits<std::uint32_t>::max();

class Writer {
 public:
  Writer(const fs::path& package, SourceTree& source, InstallerView* view)
      : package_(package), source_(source), tree_(source.tree), view_(view), file_(package) {}

  PackageOutcome Run() {
    Report(ProgressCode::kSetRange, source_.total);
    Report(ProgressCode::kAdvance, 0);
    // On failure two texts are returned, the first carrying the system's error code.
    if (const int error = file_.Open(); error != 0) {
      return {PackageStatus::kFailed, {Format(texts::kCannotOpenFile, error), std::string(texts::kMapFailed)}, 0};
    }
    // Zero bytes hold the header's place so file data starts after it. The true header needs the
    // directory's offset, which is known only at the end.
    const HeaderBytes placeholder{};
    if (!Write(placeholder)) return CannotWrite();
    if (auto failed = WriteFileData()) return std::move(*failed);
    if (auto failed = WriteDirectory()) return std::move(*failed);
    if (const std::string failed = file_.Commit(true); !failed.empty()) {
      return PackageOutcome::Failure(PackageStatus::kFailed, failed);
    }
    Report(ProgressCode::kAdvance, 0);
    // The outcome's value is the number of uncompressed bytes actually packed.
    return {PackageStatus::kDone, {}, packed_};
  }

 private:
  std::optional<PackageOutcome> WriteFileData() {
    std::vector<std::size_t> files;
    std::vector<CompressionPipeline::Job> jobs;
    // Only files with a nonzero scanned size get a job, so empty files keep data_offset 0 (no
    // data). Jobs follow pre-order, the order their data is laid out in.
    for (const std::size_t index : tree_.PreOrder()) {
      if (!tree_[index].IsFile() || tree_[index].size == 0) continue;
      files.push_back(index);
      jobs.push_back({source_.sources[index], tree_[index].size});
    }
    CompressionPipeline pipeline(std::move(jobs), WorkerThreads());
    for (std::size_t i = 0; i < files.size(); ++i) {
      // Results are taken back in job order, so the data is written in pre-order.
      auto result = pipeline.Take(i);
      if (!result.error.empty()) return PackageOutcome::Failure(PackageStatus::kBadInput, result.error);
      PackageEntry& entry = tree_[files[i]];
      entry.size = static_cast<std::uint32_t>(result.size);  // the file may have changed since the scan
      // A file that shrank to nothing since the scan keeps data_offset 0 and is stored as empty.
      if (result.size == 0) continue;
      const std::size_t length = result.compressed.length;
      if (offset_ + length > kLargestOffset) return TooBig();
      entry.data_offset = static_cast<std::uint32_t>(offset_);
      entry.compressed_length = static_cast<std::uint32_t>(length);
      entry.properties = PackageProperties();
      entry.properties_length = kPropertiesLength;
      if (!Write({result.compressed.bytes.get(), length})) return CannotWrite();
      // packed_ and the progress both count uncompressed bytes, matching the total set as the
      // range.
      packed_ += result.size;
      Report(ProgressCode::kAdvance, result.size);
    }
    return std::nullopt;
  }

  std::optional<PackageOutcome> WriteDirectory() {
    // The root is not in the pre-order, so it gets no record. Each other entry's record offset
    // follows from its position alone, the first top-level entry first.
    const std::vector<std::size_t> order = tree_.PreOrder();
    Links links{std::vector<std::uint32_t>(tree_.size(), 0), std::vector<std::uint32_t>(tree_.size(), 0)};
    for (std::size_t position = 0; position < order.size(); ++position) {
      links.offset_of[order[position]] = RecordOffset(position);
    }
    for (std::size_t index = 0; index < tree_.size(); ++index) {
      const auto& children = tree_[index].children;
      // The last child's next sibling stays 0, meaning none.
      for (std::size_t i = 0; i + 1 < children.size(); ++i) {
        links.next_sibling_of[children[i]] = links.offset_of[children[i + 1]];
      }
    }
    // The buffer is zero-filled to the stated length, so bytes outside the tag and the records
    // stay zero.
    std::vector<std::uint8_t> directory(StatedDirectoryLength(order.size()), 0);
    std::copy(kDirectoryTag.begin(), kDirectoryTag.end(), directory.begin());
    for (std::size_t position = 0; position < order.size(); ++position) {
      const std::span<std::uint8_t, kRecordSize> bytes(directory.data() + RecordOffset(position), kRecordSize);
      EncodeRecord(RecordOf(order[position], links), bytes);
    }

    const CompressedBytes compressed = CompressRaw(directory);
    if (!compressed.error.empty()) return PackageOutcome::Failure(PackageStatus::kFailed, compressed.error);
    if (offset_ + compressed.length > kLargestOffset) return TooBig();
    PackageHeader header;
    header.directory_offset = static_cast<std::uint32_t>(offset_);
    // The stored length is the uncompressed one; the compressed length goes in its own field.
    header.directory_length = static_cast<std::uint32_t>(directory.size());
    header.directory_properties = PackageProperties();
    header.compressed_directory_length = static_cast<std::uint32_t>(compressed.length);
    if (!Write({compressed.bytes.get(), compressed.length})) return CannotWrite();
    const HeaderBytes header_bytes = EncodeHeader(header);
    // The header goes in last, over the placeholder at position 0. This bypasses Write, so offset_
    // stops counting, which nothing after needs.
    if (std::fseek(file_.file(), 0, SEEK_SET) != 0 ||
        std::fwrite(header_bytes.data(), 1, header_bytes.size(), file_.file()) != header_bytes.size()) {
      return CannotWrite();
    }
    return std::nullopt;
  }

  // Record offsets by entry index; the root's stays 0, which means "none".
  struct Links {
    std::vector<std::uint32_t> offset_of;
    std::vector<std::uint32_t> next_sibling_of;
  };

  // Turns index links into record offsets. A top-level entry's parent is the root's offset 0, and
  // a childless entry's first child is 0.
  DirectoryRecord RecordOf(std::size_t index, const Links& links) const {
    const PackageEntry& entry = tree_[index];
    DirectoryRecord record;
    record.name = *Utf8ToUtf16(entry.name);  // the scan let only convertible names through
    record.parent = links.offset_of[entry.parent];
    record.next_sibling = links.next_sibling_of[index];
    record.first_child = entry.HasChildren() ? links.offset_of[entry.children.front()] : 0;
    record.data_offset = entry.data_offset;
    record.compressed_length = entry.compressed_length;
    record.properties = entry.properties;
    record.properties_length = entry.properties_length;
    record.creation_time = entry.times.creation;
    record.last_write_time = entry.times.last_write;
    record.last_access_time = entry.times.last_access;
    record.size = entry.size;
    record.attributes = entry.attributes;
    return record;
  }

  // offset_ advances only after a full write, which keeps it equal to the file's position.
  bool Write(std::span<const std::uint8_t> bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.file()) != bytes.size()) return false;
    offset_ += bytes.size();
    return true;
  }

  // Reads errno as the failing fwrite or fseek left it.
  PackageOutcome CannotWrite() const {
    return PackageOutcome::Failure(PackageStatus::kFailed,
                                   "cannot write " + common::files::Utf8Of(package_) + ": " + std::strerror(errno));
  }

  PackageOutcome TooBig() const {
    return PackageOutcome::Failure(
        PackageStatus::kBadInput,
        common::files::Utf8Of(package_) + ": the package would pass 4 GiB, where its offsets end");
  }

  void Report(ProgressCode code, std::uint64_t value) const {
    if (view_ != nullptr) view_->ReportProgress(common::progress::Operation::kPack, code, value);
  }

  // The path and the source are held by reference and must outlive the Writer; tree_ edits the
  // caller's SourceTree in place.
  const fs::path& package_;
  SourceTree& source_;
  PackageTree& tree_;
  InstallerView* const view_;
  StagedFile file_;
  std::uint64_t offset_ = 0;
  std::uint64_t packed_ = 0;
};

}  // namespace

PackageOutcome WritePackage(const fs::path& package, SourceTree& source, InstallerView* view) {
  return Writer(package, source, view).Run();
}

}  // namespace installer::core
