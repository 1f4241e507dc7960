#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "workstation/cli/command.h"
#include "workstation/cli/command_session.h"

namespace workstation::cli {

// What a command that streams a run takes: how long it streams (N frames,
// S seconds of streaming, or with neither until Ctrl-C) and where its end
// saves the records, as a Pause with "保存数据" ticked does (nowhere without
// --csv).
struct RunOptions {
  std::optional<int> frames;
  std::optional<double> seconds;
  std::optional<std::string> csv;
};
// --frames, --seconds and --csv.
void AddRunOptions(CLI::App& command, RunOptions& options);

// Checks where `csv` would save a run's records (a run's records are worth
// more than the run) before the adapter is touched; then opens the adapter
// for the chosen chip, connects, runs `body` in a session whose saves go
// there, and reports. The programming page's lines of the connect step are
// diagnostics here: on stderr, so that stdout carries only what the command
// reads off the target.
int WithDebugSession(const CommandContext& context, const std::optional<std::string>& csv, const SessionBody& body,
                     SessionRequest request = {});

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
  // Starts a run, streams it as `options` say or until it ends by itself (a
  // failed handshake, a time-out), and ends it; the run's values go into the
  // --json report. The exit code: 2 when the Y limits of Parameters.ini
  // refuse Start or the records could not be saved, the failure's code when
  // the run failed, 130 when Ctrl-C cut a planned length short.
  int Stream(const RunOptions& options, const CommandContext& context, nlohmann::json& extra);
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
