#pragma once

#include <functional>

#include "common/ini/private_profile.h"
#include "workstation/cli/command.h"
#include "workstation/cli/ctrl_c.h"
#include "workstation/cli/debug_terminal_view.h"
#include "workstation/cli/programming_session.h"
#include "workstation/debugger/debug_session.h"

namespace workstation::cli {

// The debug page on a connected adapter, with this thread as the page's
// thread: statuses and timers are handed to it as a window's message loop
// would, and Ctrl-C ends the wait instead of the process.
class DebugRun {
 public:
  // `csv_target` is where a Pause with "保存数据" ticked writes (empty: where the page writes).
  DebugRun(const CommandContext& context, ProgrammingSession& session, debugger::CsvTarget csv_target);

  debugger::DebugSession& page() { return page_; }
  // The program's CTK parameter set, all 0 until the command fills it in.
  debugger::CtkParameters& ctk() { return ctk_; }
  DebugTerminalView& view() { return view_; }

  // Handles statuses and timers while `going` holds, until Ctrl-C.
  void PumpWhile(const std::function<bool()>& going);
  // Ends a run the way a user does: Pause (which saves), then Stop.
  void EndRun();

  [[nodiscard]] bool interrupted() const { return ctrl_c_.pressed(); }
  [[nodiscard]] int frames() const { return frames_; }  // DS_FRAME_OK handled

 private:
  void PumpOnce();

  ProgrammingSession& session_;
  CtrlC ctrl_c_;
  shell::WorkstationState state_;
  common::ini::PrivateProfile parameters_;
  debugger::CtkParameters ctk_;
  DebugTerminalView view_;
  debugger::DebugSession page_;
  int frames_ = 0;
};

}  // namespace workstation::cli
