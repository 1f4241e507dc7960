#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/progress/progress.h"

namespace common::terminal {

// Whether a person is likely to watch `stream` (a terminal, not a pipe or a file).
[[nodiscard]] bool IsTerminal(std::FILE* stream);

// What a command-line twin shows of its window: list lines on stdout and
// message boxes on stderr as they come (only kept when a --json report will
// carry them), and a progress bar on stderr that the lines never tear.
class Console {
 public:
  Console(std::ostream& out, std::ostream& err, bool json, bool progress_bar)
      : out_(out), err_(err), json_(json), progress_bar_(progress_bar) {}
  ~Console() { ClearBar(); }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void Line(std::string_view text) { Print(out_, text); }
  void Box(std::string_view text) { Print(err_, text); }
  // Draws the bar of a shown operation, takes a hidden one off the terminal.
  void ShowProgress(const progress::Progress& progress);

  // Both kinds, in order.
  [[nodiscard]] const std::vector<std::string>& messages() const { return messages_; }
  // A command that runs on and on (a production line) keeps only what it still reports.
  void ForgetMessages() { messages_.clear(); }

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
  int percent_ = 0;
  std::vector<std::string> messages_;
};

}  // namespace common::terminal
