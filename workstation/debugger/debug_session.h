#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/ini/private_profile.h"
#include "workstation/debugger/ctk_parameters.h"
#include "workstation/debugger/curve_graph.h"
#include "workstation/debugger/debug_tables.h"
#include "workstation/debugger/debug_texts.h"
#include "workstation/debugger/debug_timings.h"
#include "workstation/debugger/debug_view.h"
#include "workstation/debugger/display_settings.h"
#include "workstation/debugger/record_list.h"
#include "workstation/link/adapter_link.h"
#include "workstation/link/link_events.h"
#include "workstation/shell/chip_catalogue.h"
#include "workstation/shell/workstation_state.h"

namespace workstation::debugger {

// States of a run, as the two buttons show them.
enum class RunState { kIdle, kStarting, kStreaming, kPaused };
enum class SettlingMark { kSettling, kSettled };
// The status lamp: bitmaps 143 (dark green), 142 (bright green), 144 (red).
enum class Lamp { kIdle, kFrameReceived, kFrameError };
// The OK/NG picture of the parameter download: hidden, bitmap 183, bitmap 182.
enum class CtkPicture { kHidden, kOk, kNg };
// How the last run ended when it did not stream, for callers that script the page.
enum class RunFailure {
  kNone,
  kRefused,   // the supply or the link to the target failed
  kTimedOut,  // DS_TIMEOUT
  // Frames kept coming but none passed its check for as long as the watchdog
  // waits for a good one: the run ends with the page showing "帧错".
  kFrameErrors,
};

// What the page's controls show.
struct DebugControls {
  std::string_view start_text = texts::kStart;  // button 1180
  bool start_enabled = true;
  std::string_view pause_text = texts::kPause;  // button 1181
  bool pause_enabled = false;
  bool y_limits_enabled = true;                       // the six Y-limit edits
  bool modify_enabled = true;                         // "修改"
  std::string_view select_text = texts::kSelectNone;  // button 1252
  std::string_view status_text = texts::kFramesGood;  // static 1186
  Lamp lamp = Lamp::kIdle;                            // picture 1187
  int channels = 0;                                   // edit 1177
  std::string_view link_label = texts::kSerialLink;   // static 1188
  int link_rate = 0;                                  // edit 1178
  CtkPicture ctk_picture = CtkPicture::kHidden;       // picture 1354
  bool save_data = false;                             // check box "保存数据"
};

// Where a Pause with "保存数据" ticked writes, given the time of the Pause.
using CsvTarget = std::function<std::filesystem::path(std::chrono::system_clock::time_point)>;
// The settings directory, under the name of the time at UTC+8 (with a
// suffix when an earlier run of the same second took the name).
[[nodiscard]] CsvTarget SavedDataInSettingsDirectory();

struct DebugOptions {
  DebugTimings timings;
  CsvTarget csv_target = SavedDataInSettingsDirectory();
  std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
};

// The debug page: drives a debug run with the adapter (Start/Stop,
// Pause/Continue, the run handshake), decodes and records the streamed
// frames into the graphs and tables, saves the records as CSV, keeps the
// display settings and downloads the CTK parameter set. Runs on one thread
// (the window's or the command line's) and talks to its front end through
// `view`.
class DebugSession {
 public:
  DebugSession(link::AdapterLink& link, const shell::WorkstationState& state, common::ini::PrivateProfile& parameters,
               CtkParameters& ctk, DebugView& view, DebugOptions options = {});

  // Buttons.
  void StartOrStop();        // 1180: "开始调试" / "停止调试"
  void PauseOrContinue();    // 1181: "暂停显示" / "继续显示"
  void ToggleAllChannels();  // 1252: "通道全不选" / "通道全选"
  // Ends a run as a tab switch or the shutdown does: a run that streams (or
  // waits for its handshake) is paused, which saves its records when
  // "保存数据" is ticked, and stopped after DebugTimings::stop_after_pause; a
  // paused run is stopped at once. True when the stop waits for its timer.
  bool EndRun();
  // "保存设置"; returns the write's error, empty on success.
  std::string SaveSettings();
  // "修改": downloads the CTK parameter set and saves it; returns the save's error.
  std::string ModifyCtkParameters();

  // Controls the user changes.
  void SetYLimits(GraphKind graph, YLimits limits);
  void SetSupply(std::int32_t vcc) { settings_.supply = vcc; }
  void SetDataKind(std::uint8_t kind) { settings_.data_kind = kind; }
  void SetSaveData(bool save) { controls_.save_data = save; }
  // A click on the parameters table's header of `column` (column 0 holds the
  // row names): a channel's tick box swaps, and the channel follows it.
  void ClickHeader(int column);
  // A channel's header tick box now shows `state`.
  void OnHeaderClicked(int channel, int state);

  // The window's page takes over from the view the session was opened with
  // (the session exists before the widgets that show it). The page must stay
  // until the session is gone or has been given another view.
  void SetView(DebugView& view) { view_ = &view; }

  // The CTK panel (its settings, "修改" and the OK/NG picture) shows while
  // its switch is on, for the chips whose touch block takes the parameter set.
  void SetCtkPanelSwitch(bool on);
  [[nodiscard]] bool ctk_panel_switch() const { return ctk_panel_switch_; }
  [[nodiscard]] bool ctk_panel_shown() const { return ctk_panel_switch_ && facts().ctk_parameters; }
  // The main window selected the debug tab: the panel's switch goes off and
  // the status lamp shows idle.
  void OnTabSelected();
  // The main window's chip changed: the controls that depend on it follow.
  void OnChipChanged() { view_->RefreshControls(); }

  // Every debug status of the link, in the order it was raised.
  void HandleStatus(const link::DebugStatus& status);
  void OnTimer(DebugTimer timer);

  [[nodiscard]] const DebugControls& controls() const { return controls_; }
  [[nodiscard]] const DisplaySettings& settings() const { return settings_; }
  [[nodiscard]] RunState run_state() const { return run_; }
  // The running flag: set from Start until Stop or DS_TIMEOUT.
  [[nodiscard]] bool running() const { return run_ != RunState::kIdle; }
  [[nodiscard]] SettlingMark settling() const { return settling_; }
  [[nodiscard]] RunFailure failure() const { return failure_; }
  [[nodiscard]] bool shown(int channel) const { return shown_[static_cast<std::size_t>(channel)]; }
  [[nodiscard]] const CurveGraph& graph(GraphKind kind) const { return graphs_[static_cast<std::size_t>(kind)]; }
  // The widget sets the point count as it paints.
  [[nodiscard]] CurveGraph& graph(GraphKind kind) { return graphs_[static_cast<std::size_t>(kind)]; }
  [[nodiscard]] const ParametersTable& parameters_table() const { return parameters_table_; }
  [[nodiscard]] const DataTable& data_table() const { return data_table_; }
  [[nodiscard]] const RecordList& records() const { return records_; }
  [[nodiscard]] const std::optional<std::filesystem::path>& last_saved() const { return last_saved_; }

 private:
  [[nodiscard]] int IC_type() const { return state_.IC_type; }
  [[nodiscard]] const shell::DebugFacts& facts() const;
  // Takes the state's buttons.
  void Enter(RunState state);
  void Start();
  void Stop();
  void Pause();
  void Continue();
  void SaveRecords();
  void SetShown(int channel, bool shown);
  void ExpectAnswer();

  void OnStarted();
  void OnPower(const common::hid::Report& answer);
  void OnLink(const common::hid::Report& answer);
  void OnLinkFailed();
  void OnTimeout();
  void OnFramesKeepFailing();
  void OnFrameError();
  void OnFrame(const std::optional<link::TouchFrame>& frame);
  void OnParameters(const common::hid::Report& answer);

  link::AdapterLink& link_;
  const shell::WorkstationState& state_;
  common::ini::PrivateProfile& parameters_;
  CtkParameters& ctk_;
  DebugView* view_;
  const DebugOptions options_;

  DisplaySettings settings_;
  DebugControls controls_;
  RunState run_ = RunState::kIdle;
  SettlingMark settling_ = SettlingMark::kSettling;
  RunFailure failure_ = RunFailure::kNone;
  bool ctk_panel_switch_ = false;
  int channels_ = 0;  // n of the run
  std::array<bool, common::wire::kMaxChannels> shown_{};
  std::array<CurveGraph, 3> graphs_;
  ParametersTable parameters_table_;
  DataTable data_table_;
  RecordList records_;
  std::optional<std::filesystem::path> last_saved_;
};

}  // namespace workstation::debugger
