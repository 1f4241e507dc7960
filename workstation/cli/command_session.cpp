/*
 * Drives a workstation session from the command's own thread. Open builds the views and the
 * session, and Connect discovers the adapter and checks its version. Run starts an operation and
 * drains the event queue through Pump until a stop test holds, the adapter stays silent or Ctrl-C
 * arrives. FinishExchange then waits for the exit answer. Report saves the chip and prints the
 * --json object, and RunConnected chains open, connect, the body and the report. Every pump and
 * report needs the workstation_ built by Open.
 */
#include "workstation/cli/command_session.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "workstation/cli/chip_option.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/operations/operation_texts.h"
#include "workstation/shell/init_parameters.h"

namespace workstation::cli {
namespace {

using enum link::LinkStatusCode;

// The failure text of a logged write that Ctrl-C cut short.
constexpr std::string_view kInterruptedWrite = "interrupted: the chip may be partly erased or written";

// kInterrupted is checked first. Other codes from 0 to 3 take the name at that index, and any
// remaining code reads as "failed".
const char* OutcomeName(int code) {
  constexpr const char* kNames[] = {"succeeded", "failed", "bad-input", "no-adapter"};
  if (code == kInterrupted) return "interrupted";
  return code >= 0 && code < 4 ? kNames[code] : "failed";
}

// Maps global options and the request onto the session. The watchdog is three answer waits, so a
// 500 ms answer wait gives a 1500 ms watchdog, the same length Pump treats as silence.
session::SessionOptions OptionsFor(const CommandContext& context, int IC_type, const SessionRequest& request) {
  session::SessionOptions options;
  options.adapter = context.options.adapter;
  options.parameters = ParametersPath(context.options);
  options.chip = IC_type;
  options.language = context.options.language;
  options.link_timings.answer_wait = std::chrono::milliseconds(context.options.answer_wait_ms);
  // As with the programming commands: three answer times of silence are a lost adapter.
  options.debug.timings.watchdog = std::chrono::milliseconds(3 * context.options.answer_wait_ms);
  if (request.csv_target) options.debug.csv_target = request.csv_target;
  options.simulator.latency = request.simulator_latency;
  options.production_log = request.production_log;
  return options;
}

}  // namespace

// kNone means the operation was still waiting when the loop gave up, so it counts as a lost
// adapter. A value outside the enum falls through to kRefused.
int ExitCodeOf(operations::OperationOutcome outcome) {
  switch (outcome) {
    case operations::OperationOutcome::kSucceeded:
      return kSuccess;
    case operations::OperationOutcome::kTimedOut:
    case operations::OperationOutcome::kNone:  // still waiting
      return kNoAdapter;
    case operations::OperationOutcome::kFailed:
      return kRefused;
  }
  return kRefused;
}

// Programming lines go to stderr when stdout carries a debug run's data. The progress bar is shown
// only when stderr is a terminal. Debug frames go to stdout as they come unless the request saves
// them for the command's own output.
CommandSession::CommandSession(const CommandContext& context, const SessionRequest& request)
    : context_(context),
      view_(request.lines_to_stderr ? context.err : context.out, context.err, context.options.json,
            context.err_is_terminal, request.on_progress),
      debug_view_(context.out, view_, request.frames_to_stdout ? StdoutFormFor(context) : StdoutForm::kAtTheEnd) {}

// Closes the queue before the workstation is reset, so its link goes away while the queue and both
// views still exist.
CommandSession::~CommandSession() {
  queue_.Close();
  workstation_.reset();
}

std::unique_ptr<CommandSession> CommandSession::Open(const CommandContext& context, int IC_type, std::string& error,
                                                     SessionRequest request) {
  // Built with new because the constructor is private and make_unique cannot reach it.
  std::unique_ptr<CommandSession> session(new CommandSession(context, request));
  session->workstation_ = session::WorkstationSession::Open(
      OptionsFor(context, IC_type, request), {session->queue_, session->view_, session->debug_view_}, error);
  if (!session->workstation_) return nullptr;
  // The debug view starts watching only after the workstation exists, since it needs the session's
  // debugger.
  session->debug_view_.Watch(session->workstation_->debug());
  return session;
}

std::unique_ptr<CommandSession> CommandSession::Open(const CommandContext& context, int IC_type,
                                                     std::unique_ptr<common::hid::Transport> transport,
                                                     SessionRequest request) {
  std::unique_ptr<CommandSession> session(new CommandSession(context, request));
  session->workstation_ =
      session::WorkstationSession::Open(OptionsFor(context, IC_type, request),
                                        {session->queue_, session->view_, session->debug_view_}, std::move(transport));
  // The caller supplies the transport, so this overload has no error text to return and goes
  // straight to watching the debugger.
  session->debug_view_.Watch(session->workstation_->debug());
  return session;
}

// Runs the write like any other operation, then gives its production record an ending. On Ctrl-C
// it records kInterrupted with the fixed text. Otherwise, if any line was printed, it records
// kLost with the last line as the reason.
int CommandSession::OneClickWrite() {
  const int code = Run([&] { workstation_->OneClickWrite(); });
  if (code == kInterrupted) {
    workstation_->AbandonOneClickWrite(production::WriteOutcome::kInterrupted, kInterruptedWrite);
  } else if (!view_.messages().empty()) {
    workstation_->AbandonOneClickWrite(production::WriteOutcome::kLost, view_.messages().back());
  }
  return code;
}

std::optional<int> CommandSession::Connect() {
  std::optional<int> code;
  auto& link = workstation_->link();
  // Discovery ends at the first ST_NO_DEVICE (no adapter), ST_VERSION_OK (nullopt) or
  // ST_VERSION_BAD (refused); every other status keeps the wait going.
  const int ran = Run([&] { workstation_->Discover(); },
                      [&](const link::LinkStatus& status) {
                        switch (status.code) {
                          case ST_NO_DEVICE:
                            code = kNoAdapter;
                            return true;
                          case ST_VERSION_OK:
                            return true;
                          case ST_VERSION_BAD:
                            code = kRefused;
                            return true;
                          default:
                            return false;
                        }
                      });
  // Apart from an interruption, Run's own code is dropped here. A time-out therefore becomes
  // kNoAdapter through the two checks below.
  if (ran == kInterrupted) return ran;
  // A nullopt result needs an open link that has reported a version text.
  if (!link.is_open() && !code) code = kNoAdapter;
  if (link.version_text().empty() && !code) code = kNoAdapter;
  return code;
}

// Waits in steps of at most 50 ms until three answer waits of silence have built up. With a 200 ms
// answer wait, that is twelve empty steps. With a 20 ms answer wait, the steps are 50 ms and then
// 10 ms, which makes 60 ms in all.
CommandSession::Pumped CommandSession::Pump(const Done& done, bool& stop) {
  // Short waits, so that Ctrl-C is seen while the adapter is silent too.
  constexpr auto kPoll = std::chrono::milliseconds(50);
  const auto quiet = std::chrono::milliseconds(3 * context_.options.answer_wait_ms);
  auto silent = std::chrono::milliseconds(0);
  for (;;) {
    if (interrupted()) return Pumped::kInterrupted;
    const auto wait = std::min(kPoll, quiet - silent);
    const auto event = workstation_->HandleNext(queue_, wait);
    // An empty wait only adds to the silence; Ctrl-C is checked again before the next one.
    if (!event) {
      silent += wait;
      if (silent >= quiet) return Pumped::kSilent;
      continue;
    }
    // Any event resets the silence. Only a programming status returns, while other events are
    // handled and the loop goes on.
    silent = std::chrono::milliseconds(0);
    if (const auto* status = std::get_if<link::LinkStatus>(&*event)) {
      // With a stop test, the test decides. Without one, the view's finished flag decides, which
      // OperationFinished sets.
      stop = done ? done(*status) : view_.finished();
      return Pumped::kHandled;
    }
  }
}

int CommandSession::Run(const std::function<void()>& start, const Done& done) {
  // The flag is cleared before the start, so a finish left over from an earlier operation cannot
  // end this one.
  view_.ResetFinished();
  start();
  // Without a stop test, a chain that finished inside start() has already set the flag, so no
  // event is waited for.
  bool stop = done ? false : view_.finished();  // some chains end before any answer
  while (!stop) {
    switch (Pump(done, stop)) {
      case Pumped::kHandled:
        break;
      case Pumped::kSilent:
        // The time-out text is printed in the chosen language, so the reason is shown before
        // kNoAdapter is returned.
        view_.AppendMessage(operations::texts::kTimeout.Pick(context_.options.language));
        return kNoAdapter;
      case Pumped::kInterrupted:
        return kInterrupted;
    }
  }
  // Only the default stop test waits for the exit answer. A caller with its own test returns as
  // soon as that test holds.
  if (!done) FinishExchange();
  // A step that is no operation of its own (entering trim mode) has no outcome.
  const auto outcome = operations().outcome();
  // Steps that set no outcome, such as entering trim mode, count as success.
  return outcome == operations::OperationOutcome::kNone ? kSuccess : ExitCodeOf(outcome);
}

// The finish routine sent CMD_EXIT_PROG; its answer may still report a
// target that stayed in programming mode.
void CommandSession::FinishExchange() {
  // Pumps until the ST_EXIT_PROG answer is handled. Silence or Ctrl-C only ends the wait here, and
  // Run still returns the operation's outcome.
  bool stop = false;
  const Done exit_answer = [](const link::LinkStatus& status) { return status.code == ST_EXIT_PROG; };
  while (!stop && Pump(exit_answer, stop) == Pumped::kHandled) {
  }
}

// Saves the chip first, even without --json, and does so on every exit code that reaches it.
int CommandSession::Report(int code, nlohmann::json extra) {
  // The chip used becomes the default of the next run, as closing the window saves it.
  auto& parameters = workstation_->parameters();
  const shell::SavedIcType saved = shell::ReadSavedIcType(parameters);
  // Writes the chip only when the stored value was ignored or differs, so an unchanged file is
  // left alone.
  if (saved.ignored || saved.IC_type != IC_type()) shell::SaveIcType(parameters, IC_type());
  if (!context_.options.json) return code;
  // Elapsed time is measured from the session's construction, in seconds as a double.
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  nlohmann::json report{{"outcome", OutcomeName(code)},
                        {"exit_code", code},
                        {"ic_type", IC_type()},
                        {"messages", view_.messages()},
                        {"checksum", buffers().write.checksum},
                        {"elapsed_s", elapsed}};
  // first_difference appears only when a verification diagnostic recorded one.
  if (const auto& difference = view_.first_difference()) {
    report["first_difference"] = {
        {"address", difference->address}, {"written", difference->written}, {"read", difference->read}};
  }
  // Keys in `extra` replace report keys of the same name.
  report.update(extra);
  context_.out << report.dump() << '\n';
  return code;
}

int RunConnected(const CommandContext& context, int IC_type, const SessionBody& body, SessionRequest request) {
  std::string error;
  auto session = CommandSession::Open(context, IC_type, error, std::move(request));
  // When no transport could be opened there is no session to report through, so the error goes to
  // stderr as bad input.
  if (!session) {
    context.err << error << '\n';
    return kBadInput;
  }
  nlohmann::json extra = nlohmann::json::object();
  // A failed connection is still reported, so the chip is saved and the --json object is printed
  // before the body would have run.
  if (const auto refused = session->Connect()) return session->Report(*refused, extra);
  const int code = body(*session, extra);
  return session->Report(code, extra);
}

}  // namespace workstation::cli
