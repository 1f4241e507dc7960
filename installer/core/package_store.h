#pragma once

#include <filesystem>
#include <string_view>

#include "installer/core/package_outcome.h"

namespace installer::core {

// A store of packaged files, in the order of its two operations. Folder
// paths are names separated by "\"; empty or "." is the root.
class PackageStore {
 public:
  virtual ~PackageStore() = default;

  // Writes every entry below `folder` into `target`.
  virtual PackageOutcome Extract(std::string_view folder, const std::filesystem::path& target) = 0;
  // The uncompressed size of the files below `folder`, in `bytes` (0 for an
  // empty folder); 0 with a failure when the store cannot be read or has no
  // such folder.
  virtual PackageOutcome Size(std::string_view folder) = 0;
};

}  // namespace installer::core
