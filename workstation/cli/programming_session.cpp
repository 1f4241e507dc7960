/*
 * Drives programming operations from the command line. Open builds a session whose adapter, chip
 * pages and operation chains share one buffer set, one settings file and one view. Connect runs
 * discovery and the firmware check. Run starts an operation, then pumps link statuses into the
 * view until a completion test holds or an answer is overdue. RunConnected runs these in order:
 * open, connect, the caller's body, then Report, which saves the chip type and, with --json,
 * prints one object for the whole run.
 */
#include "workstation/cli/programming_session.h"

#include <nlohmann/json.hpp>

#include "workstation/cli/chip_option.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/operations/operation_texts.h"
#include "workstation/operations/status_pump.h"
#include "workstation/shell/init_parameters.h"

namespace workstation::cli {
namespace {

using enum link::LinkStatusCode;

// Codes 0 to 3 index the names in order; any other code, negative or too large, is reported as
// "failed".
const char* OutcomeName(int code) {
  constexpr const char* kNames[] = {"succeeded", "failed", "bad-input", "no-adapter"};
  return code >= 0 && code < 4 ? kNames[code] : "failed";
}

}  // namespace

// A time-out and an outcome still pending both mean the adapter gave no usable answer; a failed
// operation is a refusal. The trailing return covers any value outside the listed cases.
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

// started_ is set by its default member initializer during construction, so the elapsed time that
// Report prints counts from here.
ProgrammingSession::ProgrammingSession(const CommandContext& context)
    : context_(context),
      parameters_(ParametersPath(context.options)),
      view_(context.out, context.err, context.options.json, context.err_is_terminal) {}

std::unique_ptr<ProgrammingSession> ProgrammingSession::Open(const CommandContext& context, int IC_type,
                                                             std::string& error) {
  // The constructor is private, so std::make_unique cannot reach it, but this member function can
  // call new.
  std::unique_ptr<ProgrammingSession> session(new ProgrammingSession(context));
  session->adapter_ = OpenAdapterSession(context.options, IC_type, error);
  // With no adapter session, `error` already says why, and the partly built session is dropped.
  if (!session->adapter_) return nullptr;
  auto& state = session->adapter_->state;
  // The pages start from the settings as the window's do.
  for (const auto kind : {chippages::PageKind::kConfiguration, chippages::PageKind::kTrim}) {
    // Both the configuration page and the trim page are loaded for this chip type, in the language
    // the options give.
    session->pages_->Load(IC_type, kind, session->parameters_, context.options.language);
  }
  // The operations keep references to the link, state, buffers, pages, settings and view.
  // operations_ is declared last, so it is destroyed before everything it refers to.
  session->operations_ = std::make_unique<operations::ProgrammingOperations>(
      *session->adapter_->link, state, *session->buffers_, *session->pages_, session->parameters_, session->view_);
  return session;
}

std::optional<int> ProgrammingSession::Connect() {
  std::optional<int> code;
  // Discover is sent first, so Run's start does nothing. The done test below stops at the first
  // status that settles the check, and leaves code empty when the version is accepted.
  link().Discover();
  Run([] {},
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
  // Run's own time-out code is not used here. Instead, a link that is still closed, or one that
  // reported no version text, counts as no adapter unless a code is already set.
  if (!link().is_open() && !code) code = kNoAdapter;
  if (link().version_text().empty() && !code) code = kNoAdapter;
  return code;
}

// The wait is three answer times: an answer_wait_ms of 500 gives 1500 ms. Without a done test, the
// view's finished flag decides when to stop.
bool ProgrammingSession::Pump(const Done& done, bool& stop) {
  const auto status = operations::PumpStatus(adapter_->sink, *operations_, view_,
                                             std::chrono::milliseconds(3 * context_.options.answer_wait_ms));
  if (!status) return false;
  stop = done ? done(*status) : view_.finished();
  return true;
}

int ProgrammingSession::Run(const std::function<void()>& start, const Done& done) {
  view_.ResetFinished();
  start();
  // With a done test at least one status is always pumped. Without one, start may already have
  // finished the view, and then the loop is skipped.
  bool stop = done ? false : view_.finished();  // some chains end before any answer
  while (!stop) {
    if (!Pump(done, stop)) {
      view_.AppendMessage(operations::texts::kTimeout.Pick(context_.options.language));
      return kNoAdapter;
    }
  }
  // Only the default completion waits for the exit answer. A caller's own done test stops at its
  // own status.
  if (!done) FinishExchange();
  // A step that is no operation of its own (entering trim mode) has no outcome.
  return operations_->outcome() == operations::OperationOutcome::kNone ? kSuccess : ExitCodeOf(operations_->outcome());
}

// The finish routine sent CMD_EXIT_PROG; its answer may still report a
// target that stayed in programming mode.
void ProgrammingSession::FinishExchange() {
  // Pumps until the ST_EXIT_PROG status arrives. A time-out ends this wait without adding a
  // message, and the outcome of the run stands.
  bool stop = false;
  const Done exit_answer = [](const link::LinkStatus& status) { return status.code == ST_EXIT_PROG; };
  while (!stop && Pump(exit_answer, stop)) {
  }
}

int RunConnected(const CommandContext& context, int IC_type, const SessionBody& body) {
  // If Open fails, the error goes to err and the result is kBadInput, with no --json report
  // printed.
  std::string error;
  auto session = ProgrammingSession::Open(context, IC_type, error);
  if (!session) {
    context.err << error << '\n';
    return kBadInput;
  }
  nlohmann::json extra = nlohmann::json::object();
  // A refused connection is reported with an empty extra, and body never runs.
  if (const auto refused = session->Connect()) return session->Report(*refused, extra);
  const int code = body(*session, extra);
  return session->Report(code, extra);
}

int ProgrammingSession::Report(int code, nlohmann::json extra) {
  // The chip used becomes the default of the next run, as closing the window saves it.
  if (shell::ReadSavedIcType(parameters_) != IC_type()) shell::SaveIcType(parameters_, IC_type());
  // Without --json, nothing is printed and the code passes through unchanged.
  if (!context_.options.json) return code;
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  nlohmann::json report{{"outcome", OutcomeName(code)},
                        {"exit_code", code},
                        {"ic_type", IC_type()},
                        {"messages", view_.messages()},
                        {"checksum", buffers_->write.checksum},
                        {"elapsed_s", elapsed}};
  // The first_difference key appears only when the view recorded one.
  if (const auto& difference = view_.first_difference()) {
    report["first_difference"] = {
        {"address", difference->address}, {"written", difference->written}, {"read", difference->read}};
  }
  // Keys from `extra` overwrite any report key with the same name.
  report.update(extra);
  context_.out << report.dump() << '\n';
  return code;
}

}  // namespace workstation::cli
