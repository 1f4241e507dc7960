#pragma once

#include <filesystem>

#include "installer/core/installer_view.h"
#include "installer/core/package_outcome.h"
#include "installer/core/source_scan.h"

namespace installer::core {

// Packing after the scan: the file data from offset 48 in pre-order of the
// child lists (each non-empty file one raw LZMA stream), then the
// compressed directory, then the header. The package is written under a
// temporary name and renamed over `package` only when complete and on the
// disk, so a failed pack leaves no half-written package and an older one
// intact. Progress: the total, then each file's size as it is written.
// Fails when a source file cannot be read (it would be missing from the
// package) or the package would pass 4 GiB, where its 32-bit offsets end.
[[nodiscard]] PackageOutcome WritePackage(const std::filesystem::path& package, SourceTree& source,
                                          InstallerView* view);

}  // namespace installer::core
