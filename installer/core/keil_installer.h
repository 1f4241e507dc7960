#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "installer/core/installer_view.h"
#include "installer/core/package_file.h"
#include "installer/core/package_outcome.h"

namespace installer::core {

struct InstallRequest {
  std::filesystem::path keil;     // the Keil directory, as the user gave it
  std::filesystem::path package;  // "Custom51.mpi"
  std::string vendor;             // [Custom] "Vender"
};

// The installer object: registers the vendor's driver and chip database in
// Keil's TOOLS.INI and unpacks the package's folder "Custom" into the Keil
// directory's vendor folder; in power-user mode it also builds packages.
// Each operation runs on the calling thread (the window's worker thread)
// and talks to the view only; one runs at a time, and a second one asked
// for meanwhile is refused at once rather than queued behind the first.
class KeilInstaller {
 public:
  explicit KeilInstaller(InstallerView& view) : view_(view), store_({}, &view) {}

  // The install thread's work: registration, size, extraction, the log.
  // Anything that keeps the driver from working is a failure, logged as
  // such: TOOLS.INI not written, a package that cannot be read or lacks the
  // folder "Custom", a file not extracted. A failed install leaves TOOLS.INI
  // as it found it, and the driver folder too unless files were being moved
  // into it.
  PackageOutcome Install(const InstallRequest& request);

  // The TOOLS.INI registration alone.
  PackageOutcome Register(const std::filesystem::path& keil, std::string_view vendor);

  // Packs `source` into `package`, then logs "测试结束！".
  PackageOutcome Pack(const std::filesystem::path& source, const std::filesystem::path& package);

  // The log line of the space a package needs.
  [[nodiscard]] static std::string SpaceNeeded(std::uint64_t bytes);

 private:
  PackageOutcome RegisterUnguarded(const std::filesystem::path& keil, std::string_view vendor);
  PackageOutcome ExtractStaged(const std::filesystem::path& target);
  PackageOutcome Failed(PackageOutcome outcome);

  InstallerView& view_;
  PackageFile store_;
  std::atomic<bool> busy_{false};
};

}  // namespace installer::core
