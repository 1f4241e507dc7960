/*
 * Drives one firmware update from the command line. Open picks a transport and builds a
 * FirmwareUpdater over it and the session's queue, view and timings. Update checks the image, and
 * Connect waits for the connected status. Events are then pumped until an ending status arrives,
 * and Report turns the exit code into JSON when asked. All waiting goes through PumpUntil, which
 * polls in short steps so that Ctrl-C is noticed.
 */
#include "updater/cli/update_session.h"

#include <algorithm>
#include <iterator>

#include "common/hid/transport_choice.h"
#include "sim/in_process.h"
#include "updater/cli/flashgate_cli.h"
#include "updater/core/update_pump.h"

namespace updater::cli {
namespace {

using enum link::UpdateStatusCode;
using std::chrono::milliseconds;

// Indexed by exit code 0–3. Report uses it when no outcome was set; for example, kNoAdapter (3)
// maps to no-adapter.
constexpr std::string_view kOutcomeNames[] = {"succeeded", "failed", "bad-input", "no-adapter"};
// The adapter was there but stopped answering mid-update.
constexpr std::string_view kTimeoutOutcome = "timeout";
constexpr std::string_view kInterruptedOutcome = "interrupted";

// The statuses that end an update, and the exit code each gives.
struct UpdateEnd {
  link::UpdateStatusCode code;
  int exit_code;
};
// US_TIMEOUT gives kNoAdapter: the bootloader stopped answering partway through.
constexpr UpdateEnd kUpdateEnds[] = {{US_DONE, kSuccess}, {US_FAILED, kFailed}, {US_TIMEOUT, kNoAdapter}};

// Returns the table row for an ending status, or null for events that are not statuses and for
// statuses that do not end the update.
const UpdateEnd* EndOf(const core::UpdateQueue::Event& event) {
  const auto* status = std::get_if<link::UpdateStatus>(&event);
  if (status == nullptr) return nullptr;
  for (const UpdateEnd& end : kUpdateEnds) {
    if (end.code == status->code) return &end;
  }
  return nullptr;
}

bool IsStatus(const core::UpdateQueue::Event& event, link::UpdateStatusCode code) {
  const auto* status = std::get_if<link::UpdateStatus>(&event);
  return status != nullptr && status->code == code;
}

}  // namespace

UpdateSession::UpdateSession(const CommandContext& context)
    : context_(context),
      timings_{milliseconds(context.options.erase_wait_ms), milliseconds(context.options.answer_wait_ms)},
      view_(context.out, context.err, context.options.json, context.err_is_terminal) {}

std::unique_ptr<UpdateSession> UpdateSession::Open(const CommandContext& context, std::string& error) {
  std::unique_ptr<UpdateSession> session(new UpdateSession(context));
  session->transport_ = common::hid::OpenTransport(
      context.options.adapter,
      [](int count) {
        sim::SimOptions simulated;
        simulated.mode = sim::SimOptions::Mode::kBootloader;
        return sim::MakeInProcessTransport(simulated, count);
      },
      error);
  // On failure OpenTransport has filled error. The updater is built only once a transport exists,
  // because it is given *transport_.
  if (!session->transport_) return nullptr;
  session->updater_ =
      std::make_unique<core::FirmwareUpdater>(*session->transport_, session->queue_, session->view_, session->timings_);
  return session;
}

bool UpdateSession::PumpUntil(const Done& done, milliseconds quiet) {
  // Short waits, so that Ctrl-C is seen while the bootloader is silent too.
  constexpr milliseconds kPoll(50);
  // silent counts only time without events, and any event resets it, so quiet bounds the gap
  // between events, not the whole wait. With quiet at 1000 ms, twenty empty 50 ms polls end the
  // loop.
  milliseconds silent(0);
  while (!ctrl_c_.pressed() && silent < quiet) {
    // The last wait is trimmed so that silence never exceeds quiet. With quiet at 1030 ms and 1000
    // ms already silent, the wait is 30 ms.
    const milliseconds wait = std::min(kPoll, quiet - silent);
    const auto event = core::PumpUpdateEvent(queue_, *updater_, wait);
    if (!event) {
      silent += wait;
      continue;
    }
    if (done(*event)) return true;
    silent = milliseconds(0);
  }
  return false;
}

std::optional<int> UpdateSession::Connect() {
  // Device events are posted into the same queue PumpUntil reads, so the updater sees them through
  // the same pump.
  watch_ = transport_->Watch([this](const common::hid::DeviceEvent& event) { queue_.PostDeviceEvent(event); });
  updater_->Initialise();
  // No open link after Initialise means no bootloader was found, so the code fails before waiting
  // for any answer.
  if (!updater_->link_open()) {
    context_.err << "flashgate-cli: no bootloader (0483:5750 version 0x0100) on " << context_.options.adapter << '\n';
    return kNoAdapter;
  }
  if (!PumpUntil([](const core::UpdateQueue::Event& event) { return IsStatus(event, US_CONNECTED); },
                 timings_.answer_wait)) {
    if (ctrl_c_.pressed()) {
      outcome_ = kInterruptedOutcome;
      return kInterrupted;  // nothing was written yet
    }
    context_.err << "flashgate-cli: the bootloader did not answer the connect command\n";
    return kNoAdapter;
  }
  return std::nullopt;
}

int UpdateSession::Update(core::OpenedImage image) {
  if (!image.accepted()) {
    for (const std::string_view box : image.message_boxes) view_.ShowMessageBox(box);
    return kBadInput;
  }
  // Connect returns a code only when it fails; nullopt means carry on.
  if (const auto refused = Connect()) return *refused;
  updater_->OpenImage(std::move(image));
  if (!updater_->StartUpdate()) return kFailed;

  const UpdateEnd* end = nullptr;
  // The thread is never silent for longer than one of its waits.
  const milliseconds quiet = timings_.erase_wait + timings_.answer_wait;
  // The lambda stores the matched row in end, so end is non-null whenever PumpUntil returns true.
  if (!PumpUntil([&end](const core::UpdateQueue::Event& event) { return (end = EndOf(event)) != nullptr; }, quiet)) {
    if (ctrl_c_.pressed()) {
      context_.err << "flashgate-cli: interrupted: the adapter's firmware is now partly written; its bootloader "
                      "stays, so run update again to finish it\n";
      outcome_ = kInterruptedOutcome;
      return kInterrupted;
    }
    context_.err << "flashgate-cli: the update stopped reporting\n";
    outcome_ = kTimeoutOutcome;
    return kNoAdapter;
  }
  // The outcome is set before the reconnect wait, so Report says timeout even though exit code 3
  // would read as no-adapter.
  if (end->code == US_TIMEOUT) outcome_ = kTimeoutOutcome;
  // After a time-out the window reconnects; its lines belong to the story.
  if (end->code == US_TIMEOUT && updater_->link_open()) {
    // The result is ignored: the exit code stays kNoAdapter whether or not the reconnect arrives.
    PumpUntil([](const core::UpdateQueue::Event& event) { return IsStatus(event, US_CONNECTED); },
              timings_.answer_wait);
  }
  return end->exit_code;
}

int UpdateSession::Report(int code, nlohmann::json extra) {
  if (!context_.options.json) return code;
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  // Codes outside the table fall back to failed. The interrupted and timeout paths set outcome_
  // themselves.
  const std::string_view by_code = code >= 0 && code < std::ssize(kOutcomeNames) ? kOutcomeNames[code] : "failed";
  nlohmann::json report{{"outcome", outcome_.value_or(by_code)},
                        {"exit_code", code},
                        {"messages", view_.messages()},
                        {"length", updater_->image_length()},
                        {"elapsed_s", elapsed}};
  // Merges extra's keys at the top level, replacing any with the same name; update_command passes
  // the file name.
  report.update(extra);
  context_.out << report.dump() << '\n';
  return code;
}

}  // namespace updater::cli
