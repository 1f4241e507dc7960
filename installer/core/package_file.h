#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>

#include "installer/core/installer_view.h"
#include "installer/core/package_store.h"
#include "installer/core/package_tree.h"

namespace installer::core {

// A package file ("Custom51.mpi"): reads it for size and extraction, and
// builds it from a folder. Failures are shown as message boxes on the owner
// view (which may be none) and returned in the outcome. One operation runs
// at a time; a second caller waits for the first.
class PackageFile final : public PackageStore {
 public:
  explicit PackageFile(std::filesystem::path package, InstallerView* owner = nullptr)
      : package_(std::move(package)), owner_(owner) {}

  void set_package(std::filesystem::path package) { package_ = std::move(package); }

  PackageOutcome Extract(std::string_view folder, const std::filesystem::path& target) override;
  PackageOutcome Size(std::string_view folder) override;

  // Packs everything below `source` into the package, replacing it.
  PackageOutcome Pack(const std::filesystem::path& source);

  // The package's tree, for listing it.
  PackageOutcome Read(PackageTree& tree);

 private:
  // One operation at a time; what it ends with is shown on the owner view.
  PackageOutcome Run(const std::function<PackageOutcome()>& operation);

  std::filesystem::path package_;
  InstallerView* const owner_;
  std::mutex running_;
};

}  // namespace installer::core
