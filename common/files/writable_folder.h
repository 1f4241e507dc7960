#pragma once

#include <filesystem>
#include <string>

namespace common::files {

// Whether a file can be written into `folder` the way WriteFileAtomically
// writes one (a temporary file beside the target, renamed into place), so
// that a long job can refuse an unusable destination before it starts.
// Empty when it can, else why not.
[[nodiscard]] std::string CheckWritableFolder(const std::filesystem::path& folder);

}  // namespace common::files
