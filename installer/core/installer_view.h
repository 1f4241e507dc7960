#pragma once

#include <cstdint>
#include <string_view>

#include "common/progress/progress.h"

namespace installer::core {

// The codes of window message 0x500 that move the progress bar.
enum class ProgressCode : std::uint32_t {
  kSetRange = 0x300,  // value: the total; the running sum starts again at 0
  kAdvance = 0x301,   // value: an amount to add to the running sum
  kClearSum = 0x302,  // the running sum goes back to 0
};

// The progress bar's reading of the codes: a range, a running sum, and the
// position the sum last gave the bar. Clearing the sum ends an operation and
// leaves the bar where it stood.
class ProgressTally {
 public:
  common::progress::Progress Apply(common::progress::Operation operation, ProgressCode code, std::uint64_t value);

 private:
  std::uint64_t total_ = 0;
  std::uint64_t sum_ = 0;
  std::uint64_t position_ = 0;
};

// What the installer's operations tell their window: log lines (0x500 with
// 0x200), message boxes, and the progress bar. The window renders them, the
// command line prints them, tests record them. Calls come from the thread
// that runs the operation, one at a time.
class InstallerView {
 public:
  virtual ~InstallerView() = default;

  virtual void AppendLog(std::string_view line) = 0;
  virtual void ShowMessageBox(std::string_view text) = 0;
  virtual void ShowProgress(const common::progress::Progress& progress) = 0;

  // A progress code of `operation`: the core tallies it, the view is shown
  // the bar that results.
  void ReportProgress(common::progress::Operation operation, ProgressCode code, std::uint64_t value) {
    ShowProgress(tally_.Apply(operation, code, value));
  }

 private:
  ProgressTally tally_;
};

}  // namespace installer::core
