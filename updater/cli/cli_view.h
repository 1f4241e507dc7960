#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "updater/core/update_view.h"

namespace flashgate::cli {

// The updater's window on a terminal: message-list lines on stdout and
// message boxes on stderr as they come (kept for --json instead), and the
// progress bar on stderr when a person watches.
class CliView final : public UpdateView {
 public:
  CliView(std::ostream& out, std::ostream& err, bool json, bool progress_bar)
      : out_(out), err_(err), json_(json), progress_bar_(progress_bar) {}
  ~CliView() override { ClearBar(); }
  CliView(const CliView&) = delete;
  CliView& operator=(const CliView&) = delete;

  void AppendMessage(std::string_view line) override;
  void ShowMessageBox(std::string_view text) override;
  void EnableButtons(bool, bool) override {}
  void ShowProgress(bool visible) override;
  void SetProgress(int position) override;
  void ShowImageDump(std::string) override {}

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
  bool bar_visible_ = false;
  bool bar_drawn_ = false;
  int position_ = 0;
  std::vector<std::string> messages_;
};

}  // namespace flashgate::cli
