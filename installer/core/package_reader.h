#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/files/open_file.h"
#include "installer/core/package_layout.h"
#include "installer/core/package_outcome.h"
#include "installer/core/package_tree.h"

namespace installer::core {

struct OpenedPackage {
  std::filesystem::path path;
  common::files::FileHandle file;
  std::uint64_t file_size = 0;
  PackageHeader header;
  PackageTree tree;
};

// Opens a package and rebuilds its tree, checking everything size and
// extraction rely on: header fields, the directory's place and stated
// length, that it decompresses to exactly that length, that every link
// points at a record and none is reached twice, every name, and that every
// file's data lies between the header and the directory. The signature and
// the tag are left unchecked, as every reader of the format leaves them, so
// packages it accepts stay readable. nullopt with `failure` set (the texts
// to show) when the package cannot be used.
[[nodiscard]] std::optional<OpenedPackage> OpenPackage(const std::filesystem::path& path, PackageOutcome& failure);

}  // namespace installer::core
