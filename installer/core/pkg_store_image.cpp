/*
 * Backs CPkgStoreImage's operations with one package file. Each goes through Run, which holds
 * running_ so these calls do not overlap, turns running out of memory into a failure, and shows
 * every message of the outcome through owner_. Extract and Size open and check the package anew on
 * each call through InFolder. Read hands back the whole tree, and Pack scans a source folder and
 * writes the package.
 */
#include "installer/core/pkg_store_image.h"

#include <new>

#include "installer/core/installer_texts.h"
#include "installer/core/package_extractor.h"
#include "installer/core/package_reader.h"
#include "installer/core/package_writer.h"
#include "installer/core/source_scan.h"

namespace parcelor {
namespace {

// The original tool refused to pack from this total on.
constexpr std::uint64_t kPackLimit = 0xFFFF0000;

using InFolderOperation = std::function<PkgOutcome(OpenedPackage&, std::size_t)>;

// Opens the package and runs `operation` on the folder `folder` of it.
PkgOutcome InFolder(const std::filesystem::path& path, std::string_view folder, const InFolderOperation& operation) {
  PkgOutcome failure;
  auto package = OpenPackage(path, failure);
  if (!package) return failure;
  // FindFolder needs at least one child, so an empty folder or a path naming a file gives
  // kNotFound.
  const auto top = package->tree.FindFolder(folder);
  if (!top) {
    return PkgOutcome::Failure(PkgStatus::kNotFound,
                               "the package has no folder \"" + std::string(folder) + "\" with anything in it");
  }
  return operation(*package, *top);
}

}  // namespace

PkgOutcome CPkgStoreImage::Run(const std::function<PkgOutcome()>& operation) {
  std::lock_guard lock(running_);
  PkgOutcome outcome;
  try {
    // Only std::bad_alloc is caught; any other exception passes on to the caller.
    outcome = operation();
  } catch (const std::bad_alloc&) {
    outcome = PkgOutcome::Failure(PkgStatus::kFailed, "not enough memory for the package's directory or data");
  }
  if (owner_ != nullptr) {
    // Messages are shown whether the operation failed or not.
    for (const auto& message : outcome.messages) owner_->ShowMessageBox(message);
  }
  return outcome;
}

PkgOutcome CPkgStoreImage::Extract(std::string_view folder, const std::filesystem::path& target) {
  return Run([&] {
    return InFolder(package_, folder, [&](OpenedPackage& package, std::size_t top) {
      return ExtractEntries(package, top, target, owner_);
    });
  });
}

PkgOutcome CPkgStoreImage::Size(std::string_view folder) {
  return Run([&] {
    return InFolder(package_, folder, [](OpenedPackage& package, std::size_t top) {
      return PkgOutcome{PkgStatus::kDone, {}, package.tree.TotalSize(top)};
    });
  });
}

PkgOutcome CPkgStoreImage::Read(PkgTree& tree) {
  return Run([&] {
    PkgOutcome failure;
    auto package = OpenPackage(package_, failure);
    if (!package) return failure;
    // The tree is moved out before the opened package goes out of scope.
    tree = std::move(package->tree);
    return PkgOutcome{PkgStatus::kDone, {}, tree.TotalSize(PkgTree::kRoot)};
  });
}

PkgOutcome CPkgStoreImage::Pack(const std::filesystem::path& source) {
  return Run([&] {
    PkgOutcome failure;
    auto scanned = ScanSource(source, failure);
    if (!scanned) return failure;
    // total is the scanned sum of uncompressed file sizes, so 0xFFFF0000 bytes or more is refused
    // before anything is written.
    if (scanned->total >= kPackLimit)
      return PkgOutcome::Failure(PkgStatus::kBadInput, std::string(texts::kTooManyFiles));
    return WritePackage(package_, *scanned, owner_);
  });
}

}  // namespace parcelor
