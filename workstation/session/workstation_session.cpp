/*
 * Builds and runs one workstation. Open resolves the chip and the transport, then creates the chip
 * pages, the link, the programming operations and the debug session over the shared state_,
 * parameters_ and buffers_, and opens the production log last. The main window's actions are
 * forwarded to those parts. A one-click write is bracketed by write_start_: OneClickWrite sets it,
 * and EndWrite builds the record, clears it and appends to the log. EndWrite is reached from the
 * finish routine through FinishTap, a device removal, Shutdown or AbandonOneClickWrite, and the
 * write_start_ check keeps each write to a single record.
 */
#include "workstation/session/workstation_session.h"

#include <fmt/format.h>

#include <thread>

#include "common/files/utf8_path.h"
#include "common/hid/transport_choice.h"
#include "common/text/ascii_case.h"
#include "sim/in_process.h"
#include "workstation/production/log_setting.h"
#include "workstation/session/session_texts.h"
#include "workstation/shell/chip_catalogue.h"
#include "workstation/shell/init_parameters.h"

namespace workstation::session {

using common::wire::CMD_DEBUG_STOP;

namespace {

// The production log's failure text of a write the closing window cut short; the window itself says nothing.
constexpr common::text::TextPair kClosedDuringWrite{"烧录未完成时关闭了程序", "Closed before the write ended"};

}  // namespace

// Members are initialised in declaration order, so parameters_ reads options_ after it is moved
// in. The FinishTap captures `this`, which stays valid because a session is only created on the
// heap and cannot be copied.
WorkstationSession::WorkstationSession(SessionOptions options, FrontEnd front)
    : options_(std::move(options)),
      front_(front),
      parameters_(options_.parameters),
      programming_view_(front.programming, [this] { OnOperationFinished(); }) {}

std::unique_ptr<WorkstationSession> WorkstationSession::Open(SessionOptions options, FrontEnd front,
                                                             std::string& error) {
  // The chip is settled before the transport opens, because the simulated adapter's target must be
  // that chip.
  const int IC_type =
      options.chip.value_or(shell::ReadSavedIcType(common::ini::PrivateProfile(options.parameters)).IC_type);
  auto transport = common::hid::OpenTransport(
      options.adapter,
      [&](int count) {
        sim::SimOptions simulated = options.simulator;
        simulated.chip = IC_type;
        return sim::MakeInProcessTransport(simulated, count);
      },
      error);
  if (!transport) return nullptr;
  // Storing the chip means the other Open uses the same value instead of reading Parameters.ini
  // again.
  options.chip = IC_type;
  return Open(std::move(options), front, std::move(transport));
}

std::unique_ptr<WorkstationSession> WorkstationSession::Open(SessionOptions options, FrontEnd front,
                                                             std::unique_ptr<common::hid::Transport> transport) {
  // The constructor is private, so make_unique cannot be used.
  std::unique_ptr<WorkstationSession> session(new WorkstationSession(std::move(options), front));
  WorkstationSession& s = *session;
  const int IC_type = s.options_.chip.value_or(shell::ReadSavedIcType(s.parameters_).IC_type);
  s.transport_ = std::move(transport);
  s.state_.IC_type = IC_type;
  s.state_.language = s.options_.language;
  // The pages start from the settings, as the programming page creates them.
  s.pages_ = std::make_unique<chippages::ChipPages>(s.parameters_, IC_type, s.options_.language);
  for (const auto kind : {chippages::PageKind::kConfiguration, chippages::PageKind::kTrim}) {
    s.pages_->Load(IC_type, kind, s.parameters_, s.options_.language);
  }
  // The order matters: the link needs the transport and state, and the programming and debug parts
  // need the link; programming also needs the buffers, pages and FinishTap.
  s.link_ = std::make_unique<link::AdapterLink>(*s.transport_, s.state_, front.sink, s.options_.link_timings);
  s.programming_ = std::make_unique<operations::ProgrammingOperations>(*s.link_, s.state_, *s.buffers_, *s.pages_,
                                                                       s.parameters_, s.programming_view_);
  s.debug_ = std::make_unique<debugger::DebugSession>(*s.link_, s.state_, s.parameters_, s.ctk_, front.debug,
                                                      s.options_.debug);
  // A log whose name has an unknown extension only raises a message box; the session still opens,
  // without a log.
  s.OpenProductionLog();
  return session;
}

// The link goes first: its threads must not post into the pages behind it.
WorkstationSession::~WorkstationSession() {
  if (link_) link_->Close();
  // The debug and programming parts hold references to *link_, so they are destroyed before it.
  debug_.reset();
  programming_.reset();
  link_.reset();
}

void WorkstationSession::SelectChip(int IC_type) {
  // The shared state changes first; the debug and programming parts were built over state_.
  state_.IC_type = IC_type;
  debug_->OnChipChanged();
  programming_->SwitchChip();
}

void WorkstationSession::SetLanguage(common::text::Language language) {
  state_.language = language;
  // From now on window_texts gives the switched texts, even after switching back to the startup
  // language.
  language_switched_ = true;
  pages_->SetLanguage(language);
  programming_->SwitchLanguage();
}

void WorkstationSession::Discover() { link_->Discover(); }

void WorkstationSession::DeviceChanged(const common::hid::DeviceEvent& event) {
  const auto say = [&](const common::text::TextPair& text) {
    front_.programming.AppendMessage(text.Pick(state_.language));
  };
  if (event.kind == common::hid::DeviceEvent::Kind::kArrival) {
    say(texts::kDeviceArrived);
    // Any arrival starts discovery again.
    return link_->Discover();
  }
  // Only the device discovery last looked at counts; another one leaving says nothing.
  if (!common::text::EqualsIgnoringCase(event.path, link_->device_path())) return;
  say(texts::kDeviceRemoved);
  // After a removal the link is closed only if it is still open.
  if (link_->is_open()) link_->Close();
  // The write under way will never finish: its record says why.
  if (write_start_) EndWrite(production::WriteOutcome::kLost, texts::kDeviceRemoved.Pick(language()));
}

void WorkstationSession::SwitchTab(Tab tab) {
  debug_->EndRun();
  if (tab == Tab::kDebug) debug_->OnTabSelected();
}

std::string WorkstationSession::Shutdown() {
  if (write_start_) EndWrite(production::WriteOutcome::kInterrupted, kClosedDuringWrite.Pick(language()));
  // The chip is saved before the debug stop and link close; a failed save is only reported through
  // the return value.
  std::string error = shell::SaveIcType(parameters_, IC_type());
  if (debug_->running()) {
    // When EndRun returns true, the stop that would follow the pause is done here after a blocking
    // sleep, since the window will not run its timer any more.
    if (debug_->EndRun()) {
      // The window is closing: the wait between pause and stop happens here.
      std::this_thread::sleep_for(options_.debug.timings.stop_after_pause);
      debug_->OnTimer(debugger::DebugTimer::kStopAfterPause);
    }
  } else {
    // With no run active, the adapter is still told to stop debugging.
    link_->SendCommand(CMD_DEBUG_STOP);
  }
  link_->Close();
  return error;
}

void WorkstationSession::OpenProductionLog() {
  std::filesystem::path path;
  if (options_.production_log) {
    // The option takes precedence even when it is an empty path, which turns the log off.
    path = *options_.production_log;
  } else {
    // A setting names its file from the settings folder, wherever the program was started.
    path = production::ReadLogSetting(parameters_);
    // Example: the setting logs/run.csv with /line/Parameters.ini becomes /line/logs/run.csv.
    if (!path.empty() && path.is_relative()) path = options_.parameters.parent_path() / path;
  }
  if (path.empty()) return;
  std::string error;
  log_ = production::ProductionLog::Open(path, error);
  if (!log_) front_.programming.ShowMessageBox(error);
}

void WorkstationSession::OneClickWrite() {
  // Both clocks are read together: the wall clock stamps the record, and the steady clock measures
  // the elapsed time unaffected by clock changes.
  write_start_ = WriteStart{std::chrono::system_clock::now(), std::chrono::steady_clock::now()};
  programming_->OneClickWrite();
}

void WorkstationSession::AbandonOneClickWrite(production::WriteOutcome outcome, std::string_view why) {
  // Does nothing if the write has already been recorded, for example by its finish routine.
  if (write_start_) EndWrite(outcome, why);
}

void WorkstationSession::OnOperationFinished() {
  // Other operations also finish through the tap, but only a one-click write has a start to
  // record.
  if (!write_start_) return;
  using operations::OperationOutcome;
  switch (programming_->outcome()) {
    case OperationOutcome::kSucceeded:
      return EndWrite(production::WriteOutcome::kSucceeded, "");
    case OperationOutcome::kTimedOut:
      return EndWrite(production::WriteOutcome::kTimedOut, programming_->failure());
    // An outcome of kNone is logged as a failure.
    case OperationOutcome::kNone:
    case OperationOutcome::kFailed:
      return EndWrite(production::WriteOutcome::kFailed, programming_->failure());
  }
}

void WorkstationSession::EndWrite(production::WriteOutcome outcome, std::string_view failure) {
  const shell::ChipEntry* chip = shell::FindChip(IC_type());
  const images::WriteImage& image = buffers_->write;
  // The configuration bytes are taken as the write sent them, at the moment it ends.
  const auto stage = programming_->stage_sent();
  last_write_ = production::ProductionRecord{
      .started = write_start_->wall,
      .adapter = link_->device_path(),
      .IC_type = IC_type(),
      .chip = chip != nullptr ? std::string(chip->label) : std::string(),
      .image = common::files::Utf8Of(image.last_path.filename()),
      .checksum = image.checksum,
      .config = {stage.begin(), stage.end()},
      .outcome = outcome,
      .failure = std::string(failure),
      .elapsed_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - write_start_->steady).count()};
  // The write is cleared before the append, so a failed append leaves no write pending;
  // last_write_ keeps the record even when there is no log.
  write_start_.reset();
  if (!log_) return;
  if (const std::string error = log_->Append(*last_write_); !error.empty()) {
    // The message reads "<not written text> <log path>: <error>".
    front_.programming.ShowMessageBox(
        fmt::format("{} {}: {}", texts::kLogNotWritten.Pick(language()), common::files::Utf8Of(log_->path()), error));
  }
}

void WorkstationSession::EditEepromCell(const images::EepromCellEdit& edit) {
  images::StoreEepromCell(*buffers_, IC_type(), edit.index, edit.value);
}

std::unique_ptr<common::hid::DeviceWatch> WorkstationSession::WatchDevices(
    std::function<void(const common::hid::DeviceEvent&)> on_change) {
  return transport_->Watch(std::move(on_change));
}

std::optional<WorkstationSession::QueuedEvent> WorkstationSession::HandleNext(link::QueuedSink& queue,
                                                                              std::chrono::milliseconds quiet) {
  // Waits at most `quiet` for one event.
  auto delivery = queue.Next(quiet);
  if (!delivery) return std::nullopt;
  if (const auto* status = std::get_if<link::LinkStatus>(&delivery->event)) {
    Handle(*status);
  } else if (const auto* debug_status = std::get_if<link::DebugStatus>(&delivery->event)) {
    Handle(*debug_status);
  } else if (const auto* box = std::get_if<std::string>(&delivery->event)) {
    front_.programming.ShowMessageBox(*box);
  }
  // A start notice's transfer thread goes on when the delivery goes, once the page handled it.
  return std::move(delivery->event);
}

}  // namespace workstation::session
