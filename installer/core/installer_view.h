#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace installer::core {

// The codes of window message 0x500 that move the progress bar.
enum class Progress : std::uint32_t {
  kSetRange = 0x300,  // value: the total; the running sum starts again at 0
  kAdvance = 0x301,   // value: an amount to add to the running sum
  kClearSum = 0x302,  // the running sum goes back to 0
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
  virtual void ReportProgress(Progress code, std::uint64_t value) = 0;
};

// The progress bar's reading of the codes, for every view to share.
class ProgressTally {
 public:
  void Apply(Progress code, std::uint64_t value) {
    if (code == Progress::kSetRange) total_ = value;
    if (code == Progress::kSetRange || code == Progress::kClearSum) sum_ = 0;
    if (code == Progress::kAdvance) sum_ += value;
  }
  [[nodiscard]] int Percent() const {
    if (total_ == 0) return 0;
    return static_cast<int>(std::min<std::uint64_t>(sum_, total_) * 100 / total_);
  }
  [[nodiscard]] std::uint64_t sum() const { return sum_; }
  [[nodiscard]] std::uint64_t total() const { return total_; }

 private:
  std::uint64_t total_ = 0;
  std::uint64_t sum_ = 0;
};

}  // namespace installer::core
