#pragma once

#include <functional>

#include "workstation/cli/command.h"
#include "workstation/cli/command_session.h"

namespace workstation::cli {

// The debug page of a connected session, with this thread as the page's
// thread: events and timers are handed to it as a window's message loop
// would, and Ctrl-C (noted by the session) ends the wait instead of the process.
class DebugRun {
 public:
  explicit DebugRun(CommandSession& session) : session_(session) {}

  debugger::DebugSession& page() { return session_.workstation().debug(); }
  // The program's CTK parameter set, all 0 until the command fills it in.
  debugger::CtkParameters& ctk() { return session_.workstation().ctk(); }

  // Handles events and timers while `going` holds, until Ctrl-C.
  void PumpWhile(const std::function<bool()>& going);
  // Ends a run as the window's shutdown does: Pause (which saves), then Stop.
  void EndRun();

  [[nodiscard]] bool interrupted() const { return session_.interrupted(); }
  [[nodiscard]] int frames() const { return frames_; }  // DS_FRAME_OK handled

 private:
  void PumpOnce();

  CommandSession& session_;
  int frames_ = 0;
};

}  // namespace workstation::cli
