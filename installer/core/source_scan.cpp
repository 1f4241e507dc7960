/*
 * Builds the SourceTree for packing by walking a folder depth-first. Run examines the top folder
 * and starts ScanFolder, which lists each folder through Listing, adds a tree entry and a source
 * path for each item, and recurses into subfolders. Every refusal is thrown as a Refusal from
 * wherever it arises and caught once in Run, so the first problem ends the scan. ListsBefore sets
 * the listing order.
 */
#include "installer/core/source_scan.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "common/files/utf8_path.h"
#include "installer/core/entry_name.h"
#include "installer/core/file_times.h"
#include "installer/core/utf16.h"

namespace installer::core {
namespace {

namespace fs = std::filesystem;

// Only ASCII a-z are folded; other units compare as they are.
constexpr char16_t Upcased(char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - (u'a' - u'A') : unit; }

struct Refusal {
  std::string message;
};

class Scanner {
 public:
  std::optional<SourceTree> Run(const fs::path& folder, PackageOutcome& failure) {
    try {
      const SourceStatus top = Examine(folder);
      if (top.kind != SourceStatus::Kind::kFolder) throw Refusal{common::files::Utf8Of(folder) + ": not a folder"};
      // The root's source sits at index 0, so each later emplace_back lands at the index Add just
      // returned for its entry.
      result_.sources.emplace_back(folder);
      ScanFolder(folder, PackageTree::kRoot, top);
    } catch (const Refusal& refusal) {
      failure = PackageOutcome::Failure(PackageStatus::kBadInput, refusal.message);
      return std::nullopt;
    }
    return std::move(result_);
  }

 private:
  static SourceStatus Examine(const fs::path& path) {
    std::string error;
    auto status = ReadSourceStatus(path, error);
    if (!status) throw Refusal{error};
    return *status;
  }

  void ScanFolder(const fs::path& folder, std::size_t parent, const SourceStatus& status) {
    const std::pair<std::uint64_t, std::uint64_t> identity{status.device, status.inode};
    // Only the folders open on the path from the top are in the set, and each is erased on the way
    // out, so a link back into one of them is refused here.
    if (!ancestors_.insert(identity).second) {
      throw Refusal{common::files::Utf8Of(folder) + ": cannot be packed: it leads back to a folder that holds it"};
    }
    for (auto& [name, path] : Listing(folder)) {
      const SourceStatus entry_status = Examine(path);
      if (entry_status.kind == SourceStatus::Kind::kOther) {
        throw Refusal{common::files::Utf8Of(path) + ": cannot be packed: neither a file nor a folder"};
      }
      PackageEntry entry;
      entry.name = Utf8Of(path.filename());
      entry.attributes = entry_status.attributes;
      // Only the low 32 bits are kept here; total and largest below take the full 64-bit size.
      entry.size = static_cast<std::uint32_t>(entry_status.size);
      entry.times = entry_status.times;
      const std::size_t index = result_.tree.Add(parent, std::move(entry));
      result_.sources.emplace_back(path);
      if (entry_status.kind == SourceStatus::Kind::kFolder) {
        ScanFolder(path, index, entry_status);
      } else {
        result_.total += entry_status.size;
        result_.largest = std::max(result_.largest, entry_status.size);
      }
    }
    // Each node went to the front of its parent's list.
    auto& children = result_.tree[parent].children;
    // Entries were appended in sorted order, so reversing leaves the last in sort order first.
    // Subfolders' own lists were already reversed in their own calls and are untouched here.
    std::reverse(children.begin(), children.end());
    ancestors_.erase(identity);
  }

  static std::vector<std::pair<std::u16string, fs::path>> Listing(const fs::path& folder) {
    std::vector<std::pair<std::u16string, fs::path>> listing;
    std::error_code error;
    // The error_code form makes a listing error stop the loop instead of throwing; the error is
    // turned into a Refusal just after.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
      const fs::path& path = entry->path();
      const auto name = Utf8ToUtf16(Utf8Of(path.filename()));
      if (!name) throw Refusal{common::files::Utf8Of(path) + ": cannot be packed: its name is not UTF-8"};
      if (const std::string refused = RefuseEntryName(*name); !refused.empty()) {
        throw Refusal{common::files::Utf8Of(path) + ": cannot be packed: " + refused};
      }
      listing.emplace_back(*name, path);
    }
    if (error) throw Refusal{"cannot list " + common::files::Utf8Of(folder) + ": " + error.message()};
    std::sort(listing.begin(), listing.end(),
              [](const auto& a, const auto& b) { return ListsBefore(a.first, b.first); });
    return listing;
  }

  SourceTree result_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> ancestors_;
};

}  // namespace

bool ListsBefore(std::u16string_view a, std::u16string_view b) {
  const auto folded = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [](char16_t x, char16_t y) { return Upcased(x) < Upcased(y); });
  // Case-folded order decides first, and only names that are equal when folded fall back to raw
  // UTF-16 order. For example, "abc" comes before "ABD" by folding, and "A" before "a" because
  // 0x41 < 0x61.
  if (folded) return true;
  const auto reverse = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                    [](char16_t x, char16_t y) { return Upcased(x) < Upcased(y); });
  return !reverse && a < b;
}

std::optional<SourceTree> ScanSource(const fs::path& folder, PackageOutcome& failure) {
  return Scanner().Run(folder, failure);
}

}  // namespace installer::core
