#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/terminal/ctrl_c.h"
#include "sim/sim_options.h"
#include "workstation/cli/cli_view.h"
#include "workstation/cli/command.h"
#include "workstation/cli/debug_terminal_view.h"
#include "workstation/link/queued_sink.h"
#include "workstation/session/workstation_session.h"

namespace workstation::cli {

// What a command asks of its session beyond the global options.
struct SessionRequest {
  // Where a debug run's Pause with "保存数据" writes (empty: the settings directory).
  debugger::CsvTarget csv_target;
  // The programming page's lines are diagnostics of a command whose stdout
  // carries what it reads off the target (a debug run's frames).
  bool lines_to_stderr = false;
  // A debug run's frames are shown on stdout as they come (else the command prints its own results).
  bool frames_to_stdout = true;
  // When the simulated adapter (--adapter sim) answers: at once, or on USB frames.
  sim::Latency simulator_latency{};
  // --log: where one-click writes are logged (else the Parameters.ini setting).
  std::optional<std::filesystem::path> production_log{};
  // Hears every change of the programming page's progress bar.
  std::function<void(const common::progress::Progress&)> on_progress{};
};

// A workstation session driven by one command: the link's events wait in a
// queue that this thread drains, as a window's message loop would; the
// programming page prints through CliView, the debug page through
// DebugTerminalView.
class CommandSession {
 public:
  // nullptr with `error` set when the adapter option names no transport.
  static std::unique_ptr<CommandSession> Open(const CommandContext& context, int IC_type, std::string& error,
                                              SessionRequest request = {});
  // Over a transport the caller chose (one adapter of a production line).
  static std::unique_ptr<CommandSession> Open(const CommandContext& context, int IC_type,
                                              std::unique_ptr<common::hid::Transport> transport,
                                              SessionRequest request = {});
  // A transfer thread may still wait on a start notice nobody will handle.
  ~CommandSession();

  // Discovery and version check as after every arrival; nullopt when the
  // adapter answered with the expected firmware, else the exit code.
  [[nodiscard]] std::optional<int> Connect();

  // Starts an operation and handles events until `done` holds after one of
  // them (by default: the finish routine ran, and its exit answer came).
  // Nothing for a few answer times ends the wait as a time-out, Ctrl-C as an
  // interruption. Returns the exit code the outcome gives.
  using Done = std::function<bool(const link::LinkStatus&)>;
  int Run(const std::function<void()>& start, const Done& done = {});

  // 一键写Flash as Run runs it; its production record says how it ended
  // even when its finish routine never ran (the adapter went away or silent, Ctrl-C).
  int OneClickWrite();

  // Prints the --json object (outcome, messages, checksum, elapsed time and
  // `extra`), and persists the chip the session ended with.
  int Report(int code, nlohmann::json extra = nlohmann::json::object());

  session::WorkstationSession& workstation() { return *workstation_; }
  operations::ProgrammingOperations& operations() { return workstation_->programming(); }
  images::ProgrammingBuffers& buffers() { return workstation_->buffers(); }
  CliView& view() { return view_; }
  DebugTerminalView& debug_view() { return debug_view_; }
  link::QueuedSink& queue() { return queue_; }
  [[nodiscard]] int IC_type() const { return workstation_->IC_type(); }
  // Ctrl-C (or SIGTERM) came while the session lived; Run then returns kInterrupted.
  [[nodiscard]] bool interrupted() const { return ctrl_c_.pressed(); }

 private:
  enum class Pumped { kHandled, kSilent, kInterrupted };

  CommandSession(const CommandContext& context, const SessionRequest& request);
  // Handles events until one programming status was handled, nothing came
  // for a few answer times, or Ctrl-C.
  Pumped Pump(const Done& done, bool& stop);
  void FinishExchange();

  const CommandContext& context_;
  common::terminal::CtrlC ctrl_c_;
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  link::QueuedSink queue_;
  CliView view_;
  DebugTerminalView debug_view_;
  std::unique_ptr<session::WorkstationSession> workstation_;  // last: its link posts into the members above
};

// Opens the adapter for `IC_type`, connects, runs `body` (which may add to
// the --json report) and reports; the exit code.
using SessionBody = std::function<int(CommandSession&, nlohmann::json& extra)>;
int RunConnected(const CommandContext& context, int IC_type, const SessionBody& body, SessionRequest request = {});

// The exit code of an operation's outcome.
[[nodiscard]] int ExitCodeOf(operations::OperationOutcome outcome);

}  // namespace workstation::cli
