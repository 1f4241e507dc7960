/*
 * Runs the installer's operations on the calling thread behind a single busy flag held by Running,
 * refusing a second operation at once. Install registers the vendor in TOOLS.INI, measures the
 * package's Custom folder, decodes it into a staging folder and moves it into the vendor folder,
 * logging each step. On any failure it restores TOOLS.INI from a snapshot taken beforehand.
 * Failures passed through Failed are also shown as message boxes.
 */
#include "installer/core/keil_installer.h"

#include "common/files/utf8_path.h"
#include "common/text/format.h"
#include "installer/core/installer_texts.h"
#include "installer/core/keil_directory.h"
#include "installer/core/program_profile.h"
#include "installer/core/staged_tree.h"
#include "installer/core/tools_ini.h"

namespace installer::core {
namespace {

using common::progress::Operation;

constexpr std::string_view kInstalledFolder = "Custom";

// Holds the installer's one-operation-at-a-time flag for a scope.
class Running {
 public:
  // exchange returns the earlier value, so only a caller that found the flag clear acquires it.
  explicit Running(std::atomic<bool>& busy) : busy_(busy), acquired_(!busy.exchange(true)) {}
  ~Running() {
    // A refused scope leaves the flag alone, because the operation holding it is still running.
    if (acquired_) busy_ = false;
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  [[nodiscard]] bool acquired() const { return acquired_; }

 private:
  std::atomic<bool>& busy_;
  const bool acquired_;
};

PackageOutcome Busy() {
  return PackageOutcome::Failure(PackageStatus::kBusy, "another installation or packing is still running");
}

}  // namespace

std::string KeilInstaller::SpaceNeeded(std::uint64_t bytes) {
  const double mebibytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
  // Above 1024 MiB the figure is shown in GiB: 1536 MiB is shown as 1.500, while exactly 1024 MiB
  // stays in MiB.
  if (mebibytes > 1024) return common::text::Format(texts::kSpaceNeededGiB, mebibytes / 1024);
  return common::text::Format(texts::kSpaceNeededMiB, mebibytes);
}

PackageOutcome KeilInstaller::Failed(PackageOutcome outcome) {
  // Each message of the failure becomes its own message box before the outcome is returned.
  for (const auto& message : outcome.messages) view_.ShowMessageBox(message);
  return outcome;
}

PackageOutcome KeilInstaller::Register(const std::filesystem::path& keil, std::string_view vendor) {
  const Running running(busy_);
  if (!running.acquired()) return Failed(Busy());
  // Install holds the flag and calls RegisterUnguarded directly, because going through Register
  // would find the flag taken and refuse.
  return RegisterUnguarded(keil, vendor);
}

PackageOutcome KeilInstaller::RegisterUnguarded(const std::filesystem::path& keil, std::string_view vendor) {
  // A refused vendor stops everything before TOOLS.INI is touched.
  if (const std::string refused = RefuseVendor(vendor); !refused.empty()) {
    return Failed(PackageOutcome::Failure(PackageStatus::kBadInput, refused));
  }
  const std::string failed = RegisterEntries(ToolsIniPath(keil), KeilEntries(KeilDirectoryForToolsIni(keil), vendor));
  if (!failed.empty()) return Failed(PackageOutcome::Failure(PackageStatus::kFailed, failed));
  return {};
}

// The package is decoded whole into a staging folder first; the driver
// folder changes only once every file of it decoded.
PackageOutcome KeilInstaller::ExtractStaged(const std::filesystem::path& target) {
  const std::filesystem::path staging = StagingFolderFor(target);
  std::error_code error;
  // The error is ignored, since a staging folder that does not exist is the usual case.
  std::filesystem::remove_all(staging, error);  // left by an install that was cut off
  PackageOutcome outcome = store_.Extract(kInstalledFolder, staging);
  if (!outcome.ok()) {
    // A failed decode leaves the target untouched, and the outcome is returned here without
    // message boxes.
    std::filesystem::remove_all(staging, error);
    return outcome;
  }
  // Each file that cannot be moved adds one message, and the decoded byte count stays in the
  // outcome.
  std::vector<std::string> failures = MoveStagedTree(staging, target);
  if (failures.empty()) return outcome;
  return Failed({PackageStatus::kFailed, std::move(failures), outcome.bytes});
}

PackageOutcome KeilInstaller::Install(const InstallRequest& request) {
  const Running running(busy_);
  if (!running.acquired()) return Failed(Busy());
  std::error_code error;
  const std::filesystem::path keil = std::filesystem::absolute(request.keil, error);
  const std::filesystem::path tools_ini = ToolsIniPath(keil);
  // The snapshot is taken before registering, so that any later failure can put TOOLS.INI back
  // through Restore.
  const ToolsIniSnapshot before(tools_ini);
  PackageOutcome outcome = RegisterUnguarded(keil, request.vendor);
  // Creating the file is right for a fresh Keil, but a wrong folder looks the same.
  if (outcome.ok() && !before.existed()) {
    view_.AppendLog(common::text::Format(texts::kToolsIniCreated, common::files::Utf8Of(tools_ini)));
  }
  if (outcome.ok()) {
    view_.AppendLog(texts::kCountingSpace);
    store_.set_package(request.package);
    outcome = store_.Size(kInstalledFolder);
  }
  if (outcome.ok()) {
    const std::uint64_t size = outcome.bytes;
    view_.ReportProgress(Operation::kUnpack, ProgressCode::kSetRange, size);
    // A package whose folder holds zero bytes skips extraction and still counts as installed.
    if (size != 0) {
      view_.AppendLog(SpaceNeeded(size));
      view_.AppendLog(texts::kCopying);
      outcome = ExtractStaged(keil / common::files::PathFromUtf8(request.vendor));
    }
    // The bytes reported are the measured package size, whatever extraction left there.
    outcome.bytes = size;
  }
  if (!outcome.ok()) {
    // Registration is undone whether the failure came from TOOLS.INI, the package or the move; a
    // failed restore adds its own message and a box.
    if (const std::string failed = before.Restore(); !failed.empty()) {
      outcome.messages.push_back(failed);
      view_.ShowMessageBox(failed);
    }
  }
  // This is sent on success and on failure alike, so the bar's running sum never carries into the
  // next operation.
  view_.ReportProgress(Operation::kUnpack, ProgressCode::kClearSum, 0);
  view_.AppendLog(outcome.ok() ? texts::kInstalled : texts::kInstallFailed);
  return outcome;
}

PackageOutcome KeilInstaller::Pack(const std::filesystem::path& source, const std::filesystem::path& package) {
  const Running running(busy_);
  if (!running.acquired()) return Failed(Busy());
  store_.set_package(package);
  PackageOutcome outcome = store_.Pack(source);
  // This is logged whatever Pack returned.
  view_.AppendLog(texts::kPackDone);
  return outcome;
}

}  // namespace installer::core
