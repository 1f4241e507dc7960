/*
 * Implements three installer operations: registering the driver in a Keil tree's TOOLS.INI,
 * installing, and packing. Installing registers the driver, then sizes the package's Custom folder
 * and unpacks it into the vendor folder. Each public operation first takes the shared busy flag
 * through Running, so a second operation started in the meantime fails with kBusy. Failed shows
 * each message of a failure through the view before the outcome is returned.
 */
#include "installer/core/custom_keil.h"

#include "common/text/format.h"
#include "installer/core/installer_texts.h"
#include "installer/core/program_profile.h"
#include "installer/core/tools_ini.h"

namespace parcelor {
namespace {

constexpr std::string_view kInstalledFolder = "Custom";

// Holds the installer's one-operation-at-a-time flag for a scope.
class Running {
 public:
  // exchange returns the old value, so only the caller that turned false into true acquires the
  // flag, and only that caller clears it on destruction.
  explicit Running(std::atomic<bool>& busy) : busy_(busy), acquired_(!busy.exchange(true)) {}
  ~Running() {
    if (acquired_) busy_ = false;
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  [[nodiscard]] bool acquired() const { return acquired_; }

 private:
  std::atomic<bool>& busy_;
  const bool acquired_;
};

PkgOutcome Busy() { return PkgOutcome::Failure(PkgStatus::kBusy, "another installation or packing is still running"); }

}  // namespace

std::string CCustomKeil::SpaceNeeded(std::uint64_t bytes) {
  const double mebibytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
  // Above 1024 MiB the text switches to GiB: 1536 MiB is shown as 1.5 GiB, while exactly 1024 MiB
  // stays in MiB.
  if (mebibytes > 1024) return common::text::Format(texts::kSpaceNeededGiB, mebibytes / 1024);
  return common::text::Format(texts::kSpaceNeededMiB, mebibytes);
}

PkgOutcome CCustomKeil::Failed(PkgOutcome outcome) {
  for (const auto& message : outcome.messages) view_.ShowMessageBox(message);
  return outcome;
}

PkgOutcome CCustomKeil::Register(const std::filesystem::path& keil, std::string_view vendor) {
  const Running running(busy_);
  if (!running.acquired()) return Failed(Busy());
  return RegisterUnguarded(keil, vendor);
}

PkgOutcome CCustomKeil::RegisterUnguarded(const std::filesystem::path& keil, std::string_view vendor) {
  // The vendor is checked before TOOLS.INI is touched. A refused vendor is bad input, and a failed
  // write is kFailed.
  if (const std::string refused = RefuseVendor(vendor); !refused.empty()) {
    return Failed(PkgOutcome::Failure(PkgStatus::kBadInput, refused));
  }
  const std::string failed = RegisterEntries(ToolsIniPath(keil), KeilEntries(keil.string(), vendor));
  if (!failed.empty()) return Failed(PkgOutcome::Failure(PkgStatus::kFailed, failed));
  return {};
}

PkgOutcome CCustomKeil::Install(const InstallRequest& request) {
  const Running running(busy_);
  if (!running.acquired()) return Failed(Busy());
  // RegisterUnguarded is used because this call already holds the flag; Register would find it
  // busy.
  PkgOutcome outcome = RegisterUnguarded(request.keil, request.vendor);
  if (outcome.ok()) {
    view_.AppendLog(texts::kCountingSpace);
    store_.set_package(request.package);
    outcome = store_.Size(kInstalledFolder);
  }
  if (outcome.ok()) {
    const std::uint64_t size = outcome.bytes;
    view_.ReportProgress(Progress::kSetRange, size);
    // An empty Custom folder skips extraction yet still counts as installed.
    if (size != 0) {
      view_.AppendLog(SpaceNeeded(size));
      view_.AppendLog(texts::kCopying);
      outcome = store_.Extract(kInstalledFolder, request.keil / request.vendor);
    }
    // The reported bytes are the counted size, whatever Extract left in bytes.
    outcome.bytes = size;
  }
  // Runs on every path once the flag is held, so the bar is reset even after a failure.
  view_.ReportProgress(Progress::kClearSum, 0);
  view_.AppendLog(outcome.ok() ? texts::kInstalled : texts::kInstallFailed);
  return outcome;
}

PkgOutcome CCustomKeil::Pack(const std::filesystem::path& source, const std::filesystem::path& package) {
  const Running running(busy_);
  if (!running.acquired()) return Failed(Busy());
  store_.set_package(package);
  PkgOutcome outcome = store_.Pack(source);
  // The done text is logged whatever the outcome.
  view_.AppendLog(texts::kPackDone);
  return outcome;
}

}  // namespace parcelor
