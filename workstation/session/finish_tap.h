#pragma once

#include <functional>
#include <utility>

#include "workstation/operations/programming_view.h"

namespace workstation::session {

// The front end's programming view, with the session told when an operation
// finished before the front end is: a one-click write's record is written by
// the time the front end sees it end.
class FinishTap final : public operations::ProgrammingView {
 public:
  FinishTap(operations::ProgrammingView& view, std::function<void()> on_finished)
      : view_(view), on_finished_(std::move(on_finished)) {}

  void AppendMessage(std::string_view line) override { view_.AppendMessage(line); }
  void ShowFirstDifference(const link::ByteDifference& difference, std::string_view line) override {
    view_.ShowFirstDifference(difference, line);
  }
  void ShowMessageBox(std::string_view text) override { view_.ShowMessageBox(text); }
  void ShowProgress(const common::progress::Progress& progress) override { view_.ShowProgress(progress); }
  void ShowResult(operations::ResultPicture picture) override { view_.ShowResult(picture); }
  void EnableControls(std::span<const int> ids, bool enabled) override { view_.EnableControls(ids, enabled); }
  void SetControlText(int id, std::string_view text) override { view_.SetControlText(id, text); }
  void ShowPane(operations::BufferPane pane, std::string text) override { view_.ShowPane(pane, std::move(text)); }
  void ShowEepromTable(operations::EepromTable table, std::span<const std::uint8_t> bytes) override {
    view_.ShowEepromTable(table, bytes);
  }
  void SwitchChipPages() override { view_.SwitchChipPages(); }
  void OperationFinished() override {
    on_finished_();
    view_.OperationFinished();
  }

 private:
  operations::ProgrammingView& view_;
  std::function<void()> on_finished_;
};

}  // namespace workstation::session
