#pragma once

#include <cstddef>
#include <filesystem>

#include "installer/core/installer_view.h"
#include "installer/core/package_outcome.h"
#include "installer/core/package_reader.h"

namespace installer::core {

// Writes everything below the entry `top` of an opened package into
// `target`: folders (an empty one for a childless entry marked a folder)
// and files, each file decoded into a temporary file beside its place and
// renamed over it only when complete, so a damaged stream never leaves a
// cut-off file nor destroys the old one. Every entry then gets its times
// and attributes, a folder once everything in it is written. A file whose
// place holds a read-only file, or that cannot be written, keeps what was
// there and makes the extraction fail once the rest is written; damaged
// data ends it as soon as it is found. Each written file advances the
// progress by its size; `bytes` of the outcome counts the bytes written.
//
// Files are decoded on several threads at once, as long as their decoders'
// windows together stay within the largest file's, so the memory taken is
// no more than extracting that file alone. View calls come from the calling
// thread only.
[[nodiscard]] PackageOutcome ExtractEntries(OpenedPackage& package, std::size_t top,
                                            const std::filesystem::path& target, InstallerView* view);

}  // namespace installer::core
