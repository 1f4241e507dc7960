#include "workstation/session/workstation_session.h"

#include <thread>

#include "common/hid/transport_choice.h"
#include "common/text/ascii_case.h"
#include "sim/in_process.h"
#include "workstation/session/session_texts.h"
#include "workstation/shell/chip_catalogue.h"
#include "workstation/shell/init_parameters.h"

namespace workstation::session {

using common::wire::CMD_DEBUG_STOP;

WorkstationSession::WorkstationSession(SessionOptions options, FrontEnd front)
    : options_(std::move(options)), front_(front), parameters_(options_.parameters) {}

std::unique_ptr<WorkstationSession> WorkstationSession::Open(SessionOptions options, FrontEnd front,
                                                             std::string& error) {
  const int IC_type =
      options.chip.value_or(shell::ReadSavedIcType(common::ini::PrivateProfile(options.parameters)).IC_type);
  auto transport = common::hid::OpenTransport(
      options.adapter,
      [&] {
        sim::SimOptions simulated = options.simulator;
        simulated.chip = IC_type;
        return sim::MakeInProcessTransport(simulated);
      },
      error);
  if (!transport) return nullptr;
  options.chip = IC_type;
  return Open(std::move(options), front, std::move(transport));
}

std::unique_ptr<WorkstationSession> WorkstationSession::Open(SessionOptions options, FrontEnd front,
                                                             std::unique_ptr<common::hid::Transport> transport) {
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
  s.link_ = std::make_unique<link::AdapterLink>(*s.transport_, s.state_, front.sink, s.options_.link_timings);
  s.programming_ = std::make_unique<operations::ProgrammingOperations>(*s.link_, s.state_, *s.buffers_, *s.pages_,
                                                                       s.parameters_, front.programming);
  s.debug_ = std::make_unique<debugger::DebugSession>(*s.link_, s.state_, s.parameters_, s.ctk_, front.debug,
                                                      s.options_.debug);
  return session;
}

// The link goes first: its threads must not post into the pages behind it.
WorkstationSession::~WorkstationSession() {
  if (link_) link_->Close();
  debug_.reset();
  programming_.reset();
  link_.reset();
}

void WorkstationSession::SelectChip(int IC_type) {
  state_.IC_type = IC_type;
  debug_->OnChipChanged();
  programming_->SwitchChip();
}

void WorkstationSession::SetLanguage(common::text::Language language) {
  state_.language = language;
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
    return link_->Discover();
  }
  // Only the device discovery last looked at counts; another one leaving says nothing.
  if (!common::text::EqualsIgnoringCase(event.path, link_->device_path())) return;
  say(texts::kDeviceRemoved);
  if (link_->is_open()) link_->Close();
}

void WorkstationSession::SwitchTab(Tab tab) {
  debug_->EndRun();
  if (tab == Tab::kDebug) debug_->OnTabSelected();
}

std::string WorkstationSession::Shutdown() {
  std::string error = shell::SaveIcType(parameters_, IC_type());
  if (debug_->running()) {
    if (debug_->EndRun()) {
      // The window is closing: the wait between pause and stop happens here.
      std::this_thread::sleep_for(options_.debug.timings.stop_after_pause);
      debug_->OnTimer(debugger::DebugTimer::kStopAfterPause);
    }
  } else {
    link_->SendCommand(CMD_DEBUG_STOP);
  }
  link_->Close();
  return error;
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
