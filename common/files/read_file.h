#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

namespace common::files {

struct FileContents {
  enum class Status { kRead, kCannotOpen, kTooLarge };
  Status status = Status::kCannotOpen;
  std::string bytes;  // the whole file when status is kRead
};

// Reads a whole file in binary mode. A file longer than `max_bytes` is not
// read (only enough of it to notice) and reported as kTooLarge; a path that
// cannot be opened or read (missing, a directory, no permission) as
// kCannotOpen.
[[nodiscard]] FileContents ReadWholeFile(const std::filesystem::path& path,
                                         std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

}  // namespace common::files
