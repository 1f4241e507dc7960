#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "installer/core/package_outcome.h"
#include "installer/core/package_tree.h"

namespace installer::core {

struct SourceTree {
  PackageTree tree;
  std::vector<std::filesystem::path> sources;  // by entry index: where the entry lies
  std::uint64_t total = 0;                     // of the file sizes
  std::uint64_t largest = 0;
};

// The first step of packing: every entry below `folder` becomes a node with
// its name, attributes, size (lower 32 bits), and times, children listed in
// the reverse of the order the folder gives them. A folder is listed in the
// order Windows lists an NTFS folder, so a tree packed here and there yields
// the same directory. Refused, with the entry named: a name a package cannot
// hold, an entry that cannot be examined or is neither file nor folder (a
// pipe or device would block the packer), a link leading back to a folder
// that contains it.
[[nodiscard]] std::optional<SourceTree> ScanSource(const std::filesystem::path& folder, PackageOutcome& failure);

// Whether `a` comes before `b` in an NTFS folder listing: UTF-16 units
// compared with a-z taken as A-Z.
[[nodiscard]] bool ListsBefore(std::u16string_view a, std::u16string_view b);

}  // namespace installer::core
