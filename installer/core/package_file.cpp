/*
 * Runs each package operation under one mutex through Run, which turns an out-of-memory exception
 * into a kFailed outcome and shows every outcome message on the owner view. Extract, Size and Read
 * open the package afresh on each call with OpenPackage. Extract goes through InFolder, which
 * looks the folder up before running the extraction. Pack scans the source folder, refuses too
 * large a total, and writes the package.
 */
#include "installer/core/package_file.h"

#include <new>

#include "common/files/temporary_files.h"
#include "installer/core/installer_texts.h"
#include "installer/core/package_extractor.h"
#include "installer/core/package_reader.h"
#include "installer/core/package_writer.h"
#include "installer/core/source_scan.h"

namespace installer::core {
namespace {

// The original tool refused to pack from this total on.
constexpr std::uint64_t kPackLimit = 0xFFFF0000;

using InFolderOperation = std::function<PackageOutcome(OpenedPackage&, std::size_t)>;

PackageOutcome NoFolder(std::string_view folder) {
  return PackageOutcome::Failure(PackageStatus::kNotFound,
                                 "the package has no folder \"" + std::string(folder) + "\" with anything in it");
}

// Opens the package and runs `operation` on the folder `folder` of it.
PackageOutcome InFolder(const std::filesystem::path& path, std::string_view folder,
                        const InFolderOperation& operation) {
  PackageOutcome failure;
  auto package = OpenPackage(path, failure);
  // OpenPackage has already filled failure with the reason.
  if (!package) return failure;
  const auto top = package->tree.FindFolder(folder);
  if (!top) return NoFolder(folder);
  return operation(*package, *top);
}

}  // namespace

PackageOutcome PackageFile::Run(const std::function<PackageOutcome()>& operation) {
  // Held through the operation and its message boxes, so a second caller waits for both.
  std::lock_guard lock(running_);
  PackageOutcome outcome;
  try {
    outcome = operation();
  } catch (const std::bad_alloc&) {
    outcome = PackageOutcome::Failure(PackageStatus::kFailed, "not enough memory for the package's directory or data");
  }
  // Without an owner view the messages are only returned.
  if (owner_ != nullptr) {
    for (const auto& message : outcome.messages) owner_->ShowMessageBox(message);
  }
  return outcome;
}

PackageOutcome PackageFile::Extract(std::string_view folder, const std::filesystem::path& target) {
  return Run([&] {
    return InFolder(package_, folder, [&](OpenedPackage& package, std::size_t top) {
      return ExtractEntries(package, top, target, owner_);
    });
  });
}

// A folder with nothing in it (the root of an empty package too) holds 0
// bytes; only a path that names no folder (nothing, or a file) is not found.
PackageOutcome PackageFile::Size(std::string_view folder) {
  return Run([&] {
    PackageOutcome failure;
    auto package = OpenPackage(package_, failure);
    if (!package) return failure;
    const auto top = package->tree.FindEntry(folder);
    // The root passes as it is; any other entry found must not be a file.
    if (!top || (*top != PackageTree::kRoot && package->tree[*top].IsFile())) return NoFolder(folder);
    return PackageOutcome{PackageStatus::kDone, {}, package->tree.TotalSize(*top)};
  });
}

PackageOutcome PackageFile::Read(PackageTree& tree) {
  return Run([&] {
    PackageOutcome failure;
    auto package = OpenPackage(package_, failure);
    if (!package) return failure;
    tree = std::move(package->tree);
    // The total is taken from the caller's tree, since the package's tree has been moved out.
    return PackageOutcome{PackageStatus::kDone, {}, tree.TotalSize(PackageTree::kRoot)};
  });
}

PackageOutcome PackageFile::Pack(const std::filesystem::path& source) {
  return Run([&] {
    PackageOutcome failure;
    auto scanned = ScanSource(source, failure);
    if (!scanned) return failure;
    // A total at or above kPackLimit is refused before anything is written.
    if (scanned->total >= kPackLimit)
      return PackageOutcome::Failure(PackageStatus::kBadInput, std::string(texts::kTooManyFiles));
    // Runs on the package's folder before the new package is written.
    common::files::RemoveStaleTemporaryFiles(package_.parent_path(), false);
    return WritePackage(package_, *scanned, owner_);
  });
}

}  // namespace installer::core
