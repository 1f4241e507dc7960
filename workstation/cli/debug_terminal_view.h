#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <ostream>

#include "workstation/cli/cli_view.h"
#include "workstation/cli/command.h"
#include "workstation/debugger/debug_session.h"
#include "workstation/debugger/debug_view.h"

namespace workstation::cli {

// The debug page on a terminal. Message boxes go through the programming
// page's view (stderr, kept for --json); the page's timers become deadlines
// the command's loop waits for.
class DebugTerminalView final : public debugger::DebugView {
 public:
  using Clock = std::chrono::steady_clock;

  DebugTerminalView(std::ostream& out, CliView& messages, StdoutForm output)
      : out_(out), messages_(messages), output_(output) {}

  // The page whose models the view prints; set once the page exists.
  void Watch(const debugger::DebugSession& page) { page_ = &page; }

  void ShowMessageBox(std::string_view text) override;
  void RefreshControls() override {}
  void RebuildTables() override {}
  void ShowFrame() override;
  void RepaintGraphs() override {}
  void StartTimer(debugger::DebugTimer timer, std::chrono::milliseconds delay) override;
  void StopTimer(debugger::DebugTimer timer) override;

  [[nodiscard]] std::optional<Clock::time_point> NextDeadline() const;
  // A timer whose deadline has passed, which no longer runs.
  [[nodiscard]] std::optional<debugger::DebugTimer> TakeDueTimer(Clock::time_point now);
  // The live table as the run left it.
  void Finish();

 private:
  void PrintLine() const;
  void PrintJson() const;
  void DrawTable();

  std::ostream& out_;
  CliView& messages_;
  const StdoutForm output_;
  const debugger::DebugSession* page_ = nullptr;
  std::array<std::optional<Clock::time_point>, 3> deadlines_;  // by DebugTimer
  int drawn_lines_ = 0;
  Clock::time_point last_drawn_{};
};

}  // namespace workstation::cli
