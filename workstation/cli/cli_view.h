#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "workstation/operations/programming_view.h"

namespace orvik::cli {

// The programming page on a terminal: message-list lines on stdout and
// message boxes on stderr as they come (kept for --json instead), a progress
// bar on stderr when a person watches, and what the window would show, kept
// for the command to report.
class CliView final : public ProgrammingView {
 public:
  CliView(std::ostream& out, std::ostream& err, bool json, bool progress_bar)
      : out_(out), err_(err), json_(json), progress_bar_(progress_bar) {}
  ~CliView() override { ClearBar(); }

  void AppendMessage(std::string_view line) override;
  void ShowMessageBox(std::string_view text) override;
  void ShowProgress(bool visible) override;
  void SetProgress(int position) override;
  void ShowResult(ResultPicture picture) override { result_ = picture; }
  void EnableControls(std::span<const int> ids, bool enabled) override {
    for (const int id : ids) enabled_[id] = enabled;
  }
  void SetControlText(int id, std::string_view text) override { texts_[id] = text; }
  void ShowPane(BufferPane pane, std::string text) override { panes_[pane] = std::move(text); }
  void ShowEepromTable(EepromTable table, std::span<const std::uint8_t> bytes) override {
    tables_[table].assign(bytes.begin(), bytes.end());
  }
  void SwitchChipPages() override {}
  void OperationFinished() override { finished_ = true; }

  [[nodiscard]] const std::vector<std::string>& messages() const { return messages_; }
  [[nodiscard]] ResultPicture result() const { return result_; }
  [[nodiscard]] bool finished() const { return finished_; }
  void ResetFinished() { finished_ = false; }

 private:
  void ClearBar();
  void DrawBar();

  std::ostream& out_;
  std::ostream& err_;
  const bool json_;
  const bool progress_bar_;
  bool bar_visible_ = false;
  bool bar_drawn_ = false;
  int position_ = 0;

  std::vector<std::string> messages_;  // both kinds, in order
  ResultPicture result_ = ResultPicture::kHidden;
  bool finished_ = false;
  std::map<int, bool> enabled_;
  std::map<int, std::string> texts_;
  std::map<BufferPane, std::string> panes_;
  std::map<EepromTable, std::vector<std::uint8_t>> tables_;
};

}  // namespace orvik::cli
