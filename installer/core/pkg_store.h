#pragma once

#include <filesystem>
#include <string_view>

#include "installer/core/pkg_outcome.h"

namespace parcelor {

// A store of packaged files, in the order of its two operations. Folder
// paths are names separated by "\"; empty or "." is the root.
class CPkgStore {
 public:
  virtual ~CPkgStore() = default;

  // Writes every entry below `folder` into `target`.
  virtual PkgOutcome Extract(std::string_view folder, const std::filesystem::path& target) = 0;
  // The uncompressed size of the files below `folder`, in `bytes`; 0 with a
  // failure when the store cannot be read or has no such folder.
  virtual PkgOutcome Size(std::string_view folder) = 0;
};

}  // namespace parcelor
