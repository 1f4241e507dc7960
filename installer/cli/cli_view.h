#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/terminal/console.h"
#include "installer/core/installer_view.h"

namespace installer::cli {

// Parcelor's window on a terminal: log lines on stdout and message boxes on
// stderr as they come (kept for --json instead), and the progress bar on
// stderr when a person watches.
class CliView final : public core::InstallerView {
 public:
  CliView(std::ostream& out, std::ostream& err, bool json, bool progress_bar)
      : console_(out, err, json, progress_bar) {}

  void AppendLog(std::string_view line) override { console_.Line(line); }
  void ShowMessageBox(std::string_view text) override { console_.Box(text); }
  void ShowProgress(const common::progress::Progress& progress) override { console_.ShowProgress(progress); }

  // Both kinds, in order.
  [[nodiscard]] const std::vector<std::string>& messages() const { return console_.messages(); }

 private:
  common::terminal::Console console_;
};

}  // namespace installer::cli
