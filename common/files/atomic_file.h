#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace common::files {

// Replaces `path` with `bytes` so that a crash or a full disk never leaves a
// half-written file behind: the bytes go to a temporary file in the same
// directory, are flushed to the disk, and the temporary file is renamed over
// the target. An existing target keeps its permissions. Temporary files a
// killed writer left for the same target go once the save succeeded.
// Returns an empty string on success, else a description of what failed.
[[nodiscard]] std::string WriteFileAtomically(const std::filesystem::path& path, std::span<const char> bytes);

}  // namespace common::files
