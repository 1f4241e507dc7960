#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "common/hid/transport.h"
#include "common/ini/private_profile.h"
#include "workstation/chippages/chip_pages.h"
#include "workstation/debugger/ctk_parameters.h"
#include "workstation/debugger/debug_session.h"
#include "workstation/debugger/debug_view.h"
#include "workstation/images/eeprom_grid.h"
#include "workstation/images/programming_buffers.h"
#include "workstation/link/adapter_link.h"
#include "workstation/link/link_events.h"
#include "workstation/link/queued_sink.h"
#include "workstation/operations/programming_operations.h"
#include "workstation/operations/programming_view.h"
#include "workstation/production/production_log.h"
#include "workstation/session/finish_tap.h"
#include "workstation/session/session_options.h"
#include "workstation/session/session_texts.h"
#include "workstation/shell/workstation_state.h"

namespace workstation::session {

// What the front end supplies: where the link's events go (the window posts
// them to its thread, the command line queues them) and the two pages' views.
struct FrontEnd {
  link::LinkEventSink& sink;
  operations::ProgrammingView& programming;
  debugger::DebugView& debug;
};

// Which tab of the main window shows.
enum class Tab { kProgramming, kDebug };

// One running workstation: the link to one adapter, the chip pages, the
// programming page's buffers and operations, and the debug page, with the
// main window's rules (chip and language changes, device arrival and
// removal, tab switches, shutdown). No window and no thread of its own: the
// front end calls it from one thread and hands it the link's events there.
// The command line, the window and the tests differ only in the front end.
class WorkstationSession {
 public:
  // nullptr with `error` set when the adapter option names no transport.
  static std::unique_ptr<WorkstationSession> Open(SessionOptions options, FrontEnd front, std::string& error);
  // Over a transport the caller chose (a test's tap, one of several adapters).
  static std::unique_ptr<WorkstationSession> Open(SessionOptions options, FrontEnd front,
                                                  std::unique_ptr<common::hid::Transport> transport);
  ~WorkstationSession();
  WorkstationSession(const WorkstationSession&) = delete;
  WorkstationSession& operator=(const WorkstationSession&) = delete;

  [[nodiscard]] int IC_type() const { return state_.IC_type; }
  [[nodiscard]] common::text::Language language() const { return state_.language; }
  [[nodiscard]] const SessionOptions& options() const { return options_; }
  common::ini::PrivateProfile& parameters() { return parameters_; }
  link::AdapterLink& link() { return *link_; }
  // Where the adapter is found: what the device watch reports on.
  common::hid::Transport& transport() { return *transport_; }
  chippages::ChipPages& pages() { return *pages_; }
  images::ProgrammingBuffers& buffers() { return *buffers_; }
  operations::ProgrammingOperations& programming() { return *programming_; }
  debugger::DebugSession& debug() { return *debug_; }
  debugger::CtkParameters& ctk() { return ctk_; }

  // The main window's rules.
  // The chip list changed: the chip pages, the programming page and the
  // debug page's chip-dependent controls follow.
  void SelectChip(int IC_type);
  // The language list changed: the programming page and the pages that
  // follow the language change their texts, and the main window takes the
  // texts of a switch (window_texts).
  void SetLanguage(common::text::Language language);
  // The main window's caption, frames and tabs as they stand.
  [[nodiscard]] texts::MainWindowTexts window_texts() const {
    return language_switched_ ? texts::SwitchedTexts(language()) : texts::kStartupTexts;
  }
  void Discover();  // "USB通信", and the programming page's start
  void DeviceChanged(const common::hid::DeviceEvent& event);
  // Either way a debug run ends (pause, then the stop after its wait);
  // selecting the debug tab also turns the CTK panel's switch off.
  void SwitchTab(Tab tab);
  // Writes the chip to Parameters.ini, stops a debug run (or tells the
  // adapter to stop one), closes the link. Returns the settings write's error.
  std::string Shutdown();

  // 一键写Flash. Its record goes to the production log, when one is set, as
  // its finish routine runs, or when its adapter leaves or the window closes
  // before that.
  void OneClickWrite();
  // A one-click write whose finish routine will never run (its adapter went
  // away or silent, Ctrl-C) is logged with `outcome` and `why`.
  void AbandonOneClickWrite(production::WriteOutcome outcome, std::string_view why);
  // The record of the last one-click write that ended; nullopt before one did.
  [[nodiscard]] const std::optional<production::ProductionRecord>& last_write() const { return last_write_; }
  // Where the records go: the option's file, else the Parameters.ini setting's; nullopt for nowhere.
  [[nodiscard]] const std::optional<production::ProductionLog>& production_log() const { return log_; }

  // An in-place edit of either EEPROM table: stored where the chip keeps its
  // EEPROM data to write (nowhere for a chip without an EEPROM).
  void EditEepromCell(const images::EepromCellEdit& edit);

  // Arrivals and removals of devices, delivered on the watcher's thread
  // until the watch is destroyed; the front end hands them to DeviceChanged
  // on its own thread.
  [[nodiscard]] std::unique_ptr<common::hid::DeviceWatch> WatchDevices(
      std::function<void(const common::hid::DeviceEvent&)> on_change);

  // The link's events, on the front end's thread.
  void Handle(const link::LinkStatus& status) { programming_->HandleStatus(status); }
  void Handle(const link::DebugStatus& status) { debug_->HandleStatus(status); }
  // The next event waiting in `queue`, handled; nullopt when none came within `quiet`.
  using QueuedEvent = std::variant<link::LinkStatus, link::DebugStatus, std::string>;
  std::optional<QueuedEvent> HandleNext(link::QueuedSink& queue, std::chrono::milliseconds quiet);

 private:
  WorkstationSession(SessionOptions options, FrontEnd front);
  void OpenProductionLog();
  void OnOperationFinished();
  void EndWrite(production::WriteOutcome outcome, std::string_view failure);

  const SessionOptions options_;
  FrontEnd front_;
  shell::WorkstationState state_;
  bool language_switched_ = false;
  common::ini::PrivateProfile parameters_;
  std::unique_ptr<common::hid::Transport> transport_;
  std::unique_ptr<images::ProgrammingBuffers> buffers_ = std::make_unique<images::ProgrammingBuffers>();
  std::unique_ptr<chippages::ChipPages> pages_;
  debugger::CtkParameters ctk_;
  std::unique_ptr<link::AdapterLink> link_;
  FinishTap programming_view_;
  std::unique_ptr<operations::ProgrammingOperations> programming_;
  std::unique_ptr<debugger::DebugSession> debug_;
  std::optional<production::ProductionLog> log_;
  // When the one-click write under way started (wall clock for the record, steady for its length).
  struct WriteStart {
    std::chrono::system_clock::time_point wall;
    std::chrono::steady_clock::time_point steady;
  };
  std::optional<WriteStart> write_start_;
  std::optional<production::ProductionRecord> last_write_;
};

}  // namespace workstation::session
