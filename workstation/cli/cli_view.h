#pragma once

#include <functional>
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
  // `on_progress` hears every change of the progress bar (a production line's table shows it).
  CliView(std::ostream& out, std::ostream& err, bool json, bool progress_bar,
          std::function<void(const common::progress::Progress&)> on_progress = {})
      : console_(out, err, json, progress_bar), on_progress_(std::move(on_progress)) {}

  void AppendMessage(std::string_view line) override { console_.Line(line); }
  // A diagnostic: on stderr as the message boxes, and in --json as `first_difference`.
  void ShowFirstDifference(const link::ByteDifference& difference, std::string_view line) override {
    first_difference_ = difference;
    console_.Box(line);
  }
  void ShowMessageBox(std::string_view text) override { console_.Box(text); }
  void ShowProgress(const common::progress::Progress& progress) override {
    console_.ShowProgress(progress);
    if (on_progress_) on_progress_(progress);
  }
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
  void ForgetMessages() { console_.ForgetMessages(); }

 private:
  common::terminal::Console console_;
  std::function<void(const common::progress::Progress&)> on_progress_;
  bool finished_ = false;
  std::optional<link::ByteDifference> first_difference_;
};

}  // namespace workstation::cli
