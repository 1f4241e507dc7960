#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/core/file_times.h"
#include "installer/core/package_layout.h"

namespace installer::core {

// One entry of a package: a directory record without its links.
struct PackageEntry {
  std::string name;  // UTF-8
  std::uint32_t attributes = 0;
  std::uint32_t size = 0;
  FileTimes times;
  std::uint32_t data_offset = 0;  // 0: no data
  std::uint32_t compressed_length = 0;
  LzmaProperties properties{};
  std::uint32_t properties_length = 0;

  std::size_t parent = 0;
  std::vector<std::size_t> children;  // in child-list order

  [[nodiscard]] bool HasChildren() const { return !children.empty(); }
  [[nodiscard]] bool IsFolder() const { return (attributes & kAttributeDirectory) != 0; }
  // What extraction writes as a file: a childless entry not marked a folder.
  [[nodiscard]] bool IsFile() const { return !HasChildren() && !IsFolder(); }
};

// The entries of a package as a tree. Entries live in one array and refer to
// each other by index, so no operation recurses and a tree of any depth is
// safe to walk and to destroy. Entry 0 is the root: no name, no record; its
// children are the top-level entries.
class PackageTree {
 public:
  static constexpr std::size_t kRoot = 0;

  PackageTree() : entries_(1) {}

  [[nodiscard]] std::size_t size() const { return entries_.size(); }  // the root included
  [[nodiscard]] const PackageEntry& operator[](std::size_t index) const { return entries_[index]; }
  [[nodiscard]] PackageEntry& operator[](std::size_t index) { return entries_[index]; }

  // Appends `entry` to the end of `parent`'s child list; returns its index.
  std::size_t Add(std::size_t parent, PackageEntry entry);

  // The entry a package path names: names separated by "\" (or "/"), matched
  // exactly; empty or "." is the root.
  [[nodiscard]] std::optional<std::size_t> FindEntry(std::string_view path) const;
  // As FindEntry, but nullopt unless the entry has at least one child.
  [[nodiscard]] std::optional<std::size_t> FindFolder(std::string_view path) const;

  // Every entry below `top`, depth-first in child-list order: `enter` comes
  // before an entry's children, `leave` after them. Either returns false to
  // stop the walk early; Walk then returns false.
  using Visit = std::function<bool(std::size_t)>;
  bool Walk(std::size_t top, const Visit& enter, const Visit& leave = {}) const;

  // The entries below `top` in pre-order.
  [[nodiscard]] std::vector<std::size_t> PreOrder(std::size_t top = kRoot) const;

  // Sum of the sizes of the childless entries below `top`.
  [[nodiscard]] std::uint64_t TotalSize(std::size_t top) const;

  // The entry's path from below `top`, names joined by `separator`.
  [[nodiscard]] std::string PathBelow(std::size_t top, std::size_t index, char separator) const;

 private:
  std::vector<PackageEntry> entries_;
};

}  // namespace installer::core
