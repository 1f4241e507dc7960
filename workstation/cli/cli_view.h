#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/terminal/console.h"
#include "workstation/operations/programming_view.h"

namespace workstation::cli {

// The programming page on a terminal: its lines, message boxes and progress
// bar; buttons, panes and pictures have nothing to show there.
class CliView final : public operations::ProgrammingView {
 public:
  CliView(std::ostream& out, std::ostream& err, bool json, bool progress_bar)
      : console_(out, err, json, progress_bar) {}

  void AppendMessage(std::string_view line) override { console_.Line(line); }
  // A diagnostic: on stderr as the message boxes, and in --json as `first_difference`.
  void ShowFirstDifference(const link::ByteDifference& difference, std::string_view line) override {
    first_difference_ = difference;
    console_.Box(line);
  }
  void ShowMessageBox(std::string_view text) override { console_.Box(text); }
  void ShowProgress(const common::progress::Progress& progress) override { console_.ShowProgress(progress); }
  void ShowResult(operations::ResultPicture) override {}
  void EnableControls(std::span<const int>, bool) override {}
  void SetControlText(int, std::string_view) override {}
  void ShowPane(operations::BufferPane, std::string) override {}
  void ShowEepromTable(operations::EepromTable, std::span<const std::uint8_t>) override {}
  void SwitchChipPages() override {}
  void OperationFinished() override { finished_ = true; }

  [[nodiscard]] const std::vector<std::string>& messages() const { return console_.messages(); }
  [[nodiscard]] bool finished() const { return finished_; }
  [[nodiscard]] const std::optional<link::ByteDifference>& first_difference() const { return first_difference_; }
  void ResetFinished() { finished_ = false; }

 private:
  common::terminal::Console console_;
  bool finished_ = false;
  std::optional<link::ByteDifference> first_difference_;
};

}  // namespace workstation::cli
