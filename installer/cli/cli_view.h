#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "installer/core/installer_view.h"

namespace parcelor::cli {

// Parcelor's window on a terminal: log lines on stdout and message boxes on
// stderr as they come (kept for --json instead), and the progress bar on
// stderr when a person watches.
class CliView final : public InstallerView {
 public:
  CliView(std::ostream& out, std::ostream& err, bool json, bool progress_bar)
      : out_(out), err_(err), json_(json), progress_bar_(progress_bar) {}
  ~CliView() override { ClearBar(); }
  CliView(const CliView&) = delete;
  CliView& operator=(const CliView&) = delete;

  void AppendLog(std::string_view line) override { Print(out_, line); }
  void ShowMessageBox(std::string_view text) override { Print(err_, text); }
  void ReportProgress(Progress code, std::uint64_t value) override;

  // Both kinds, in order.
  [[nodiscard]] const std::vector<std::string>& messages() const { return messages_; }

 private:
  void Print(std::ostream& stream, std::string_view text);
  void ClearBar();
  void DrawBar();

  std::ostream& out_;
  std::ostream& err_;
  const bool json_;
  const bool progress_bar_;
  ProgressTally tally_;
  bool bar_visible_ = false;
  int drawn_percent_ = -1;  // -1: no bar on the screen
  std::vector<std::string> messages_;
};

}  // namespace parcelor::cli
