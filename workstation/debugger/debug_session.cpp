/*
 * Drives a debug run as a state machine over RunState. Start checks the Y limits, sends the debug
 * start and waits in Starting. The link's statuses then carry the handshake forward: DS_STARTED
 * sends the supply, DS_POWER sends the link command, and DS_COMM reads the channel count and link
 * rate, rebuilds the tables and graphs, and resumes streaming. Each good frame is decoded,
 * recorded, appended to the three graphs and shown in both tables. ExpectAnswer rearms the
 * watchdog after each request, and the watchdog ends a run that stops answering. Every change of
 * state goes through Enter, the only place the two buttons change.
 */
#include "workstation/debugger/debug_session.h"

#include <algorithm>

#include "common/files/settings_directory.h"
#include "workstation/debugger/channel_colours.h"
#include "workstation/debugger/saved_data_csv.h"
#include "workstation/debugger/touch_decoder.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::debugger {
namespace {

using common::hid::Report;
using enum common::wire::Command;
using common::wire::kMaxChannels;
using enum link::DebugStatusCode;

// This is the most channels a run takes, whatever count the link reports.
constexpr int kChannels = static_cast<int>(kMaxChannels);
constexpr int kIicRate = 100;
constexpr std::uint8_t kSucceeded = 1;  // R[3] of 0xB1, R[2] of 0xB2
constexpr std::uint8_t kFailed = 0;     // R[3] of 0xB1
// A failed supply whose answer[2] is at or below this value gets the internal-supply message; any
// higher value gets the external one.
constexpr std::uint8_t kLastInternalSupply = 1;
constexpr std::uint8_t kParametersTaken = 0xAA;  // R[2] of 0xB6

// The graphs in GraphKind order.
constexpr std::string_view kTitles[] = {texts::kBaseline, texts::kRawdata, texts::kDiffer};

// The two buttons in each state of a run, by RunState. Button 1180 is
// enabled in Idle however Idle is reached: a Stop that a parameter download
// runs during a run would otherwise leave both buttons disabled.
struct Buttons {
  std::string_view start_text;
  bool start_enabled;
  std::string_view pause_text;
  bool pause_enabled;
};
// Rows are indexed by RunState's value, so they must follow the enum's order.
constexpr Buttons kButtons[] = {
    {texts::kStart, true, texts::kPause, false},   // Idle
    {texts::kStop, false, texts::kPause, true},    // Starting
    {texts::kStop, false, texts::kPause, true},    // Streaming
    {texts::kStop, true, texts::kContinue, true},  // Paused
};

}  // namespace

CsvTarget SavedDataInSettingsDirectory() {
  // The free name is looked up at each save, for the time passed in.
  return [](std::chrono::system_clock::time_point now) {
    return FreeSavedDataPath(common::files::SettingsDirectory(), now);
  };
}

DebugSession::DebugSession(link::AdapterLink& link, const shell::WorkstationState& state,
                           common::ini::PrivateProfile& parameters, CtkParameters& ctk, DebugView& view,
                           DebugOptions options)
    : link_(link),
      state_(state),
      parameters_(parameters),
      ctk_(ctk),
      view_(&view),
      options_(std::move(options)),
      settings_(ReadDisplaySettings(parameters)) {
  // Each graph takes its title, the saved Y range for its kind and the channel colours. All
  // channels then start hidden until a handshake reports the run's channels.
  for (const GraphKind kind : kGraphKinds) {
    CurveGraph& curves = graph(kind);
    curves.set_title(std::string(kTitles[static_cast<std::size_t>(kind)]));
    const YLimits limits = LimitsOf(settings_, kind);
    curves.SetYRange(limits.min, limits.max);
    for (int channel = 0; channel < kChannels; ++channel) {
      curves.SetColour(channel, kChannelColours[static_cast<std::size_t>(channel)]);
    }
  }
  for (int channel = 0; channel < kChannels; ++channel) SetShown(channel, false);
}

// A chip outside the catalogue talks over the serial link and sends plain frames.
const shell::DebugFacts& DebugSession::facts() const {
  static constexpr shell::DebugFacts kNoChip{
      shell::DebugLink::kSerial, shell::DebugLink::kSerial, shell::FrameFamily::kPlain, false, false, false};
  const shell::ChipEntry* chip = shell::FindChip(IC_type());
  return chip != nullptr ? chip->debug : kNoChip;
}

void DebugSession::SetShown(int channel, bool shown) {
  // This keeps shown_ and all three graphs in step, so every visibility change must come through
  // here.
  shown_[static_cast<std::size_t>(channel)] = shown;
  for (CurveGraph& curves : graphs_) curves.SetShown(channel, shown);
}

void DebugSession::Enter(RunState state) {
  run_ = state;
  const Buttons& buttons = kButtons[static_cast<std::size_t>(state)];
  controls_.start_text = buttons.start_text;
  controls_.start_enabled = buttons.start_enabled;
  controls_.pause_text = buttons.pause_text;
  controls_.pause_enabled = buttons.pause_enabled;
}

// The adapter owes the page an answer or a frame from now on.
void DebugSession::ExpectAnswer() { view_->StartTimer(DebugTimer::kWatchdog, options_.timings.watchdog); }

// ---- Buttons ---------------------------------------------------------------

void DebugSession::StartOrStop() {
  // The choice follows the button's text, not run_. A paused run shows kStop on this button, so
  // pressing it stops the run.
  if (controls_.start_text == texts::kStart) {
    Start();
  } else {
    Stop();
  }
}

void DebugSession::PauseOrContinue() {
  if (controls_.pause_text == texts::kPause) {
    Pause();
  } else {
    Continue();
  }
}

void DebugSession::Start() {
  // If the Y limits are refused, only the message appears; nothing else changes and the page stays
  // Idle.
  if (const auto refusal = YLimitRefusal(settings_)) {
    view_->ShowMessageBox(*refusal);
    return;
  }
  // Frames recorded before this timer fires are stored as decoded; after it, they are stored
  // through SettledRecord.
  view_->StartTimer(DebugTimer::kSettling, options_.timings.settling);
  settling_ = SettlingMark::kSettling;
  controls_.y_limits_enabled = false;
  controls_.modify_enabled = false;
  for (int channel = 0; channel < kChannels; ++channel) SetShown(channel, false);
  link_.SendDebugStart(IC_type());
  // The watchdog is armed after the start is sent; if nothing arrives in time, a DS_TIMEOUT ends
  // the run.
  ExpectAnswer();
  Enter(RunState::kStarting);
  // Clearing the failure here means a previous run's kFrameErrors no longer shows at the next
  // Stop.
  failure_ = RunFailure::kNone;
  view_->RefreshControls();
  view_->RepaintGraphs();
}

void DebugSession::Stop() {
  link_.SendCommand(CMD_DEBUG_STOP);
  view_->StopTimer(DebugTimer::kWatchdog);
  // The next Start settles anew, and zero channels makes any late frame only blink the lamp.
  settling_ = SettlingMark::kSettling;
  channels_ = 0;
  controls_.channels = 0;
  controls_.link_rate = 0;
  // A run that frame errors ended keeps saying so until the next Start.
  const bool frames_failed = failure_ == RunFailure::kFrameErrors;
  controls_.status_text = frames_failed ? texts::kFrameError : texts::kFramesGood;
  controls_.lamp = frames_failed ? Lamp::kFrameError : Lamp::kIdle;
  controls_.y_limits_enabled = true;
  controls_.modify_enabled = true;
  Enter(RunState::kIdle);
  view_->RefreshControls();
}

void DebugSession::Pause() {
  link_.SendCommand(CMD_DEBUG_PAUSE);
  view_->StopTimer(DebugTimer::kWatchdog);
  // Records are written to CSV only when "保存数据" is ticked; on a write error the message shows and
  // the run still pauses.
  if (controls_.save_data) SaveRecords();
  controls_.y_limits_enabled = true;
  Enter(RunState::kPaused);
  view_->RefreshControls();
}

void DebugSession::Continue() {
  link_.SendDebugResume(channels_);
  ExpectAnswer();
  controls_.y_limits_enabled = false;
  Enter(RunState::kStreaming);
  view_->RefreshControls();
}

void DebugSession::SaveRecords() {
  // With no records, no file is written and last_saved_ keeps its previous path.
  if (records_.empty()) return;
  const auto file = options_.csv_target(options_.clock());
  if (const std::string error = WriteSavedData(file, records_, IC_type()); !error.empty()) {
    view_->ShowMessageBox(error);
    return;
  }
  last_saved_ = file;
}

void DebugSession::ToggleAllChannels() {
  // When the button offers kSelectAll, every column is ticked and shown; otherwise every column is
  // cleared and hidden. The key lamps are cleared either way.
  const bool select = controls_.select_text == texts::kSelectAll;
  const int columns = parameters_table_.channels;
  // Only the table's columns, which are the run's channels, are touched; channels past them keep
  // their state.
  for (int channel = 0; channel < columns; ++channel) {
    parameters_table_.header_state[static_cast<std::size_t>(channel)] = select ? kBoxTicked : kBoxEmpty;
    SetShown(channel, select);
  }
  parameters_table_.key_lamps = 0;
  controls_.select_text = select ? texts::kSelectNone : texts::kSelectAll;
  view_->RefreshControls();
  view_->RepaintGraphs();
}

std::string DebugSession::SaveSettings() { return SaveDisplaySettings(parameters_, settings_); }

std::string DebugSession::ModifyCtkParameters() {
  // "修改" stays disabled and the picture hidden until OnParameters receives the adapter's answer.
  controls_.modify_enabled = false;
  controls_.ctk_picture = CtkPicture::kHidden;
  view_->RefreshControls();
  link_.SendCommand(CMD_DEBUG_PARAMS, CtkCommandParameters(ctk_, IC_type()));
  ExpectAnswer();
  // The profile is saved without waiting for the adapter's answer, and only the save's error is
  // returned.
  return SaveCtkParameters(parameters_, ctk_);
}

void DebugSession::SetYLimits(GraphKind kind, YLimits limits) {
  // The settings and the graph change together; nothing reaches the file until SaveSettings.
  SetLimits(settings_, kind, limits);
  graph(kind).SetYRange(limits.min, limits.max);
  view_->RepaintGraphs();
}

void DebugSession::ClickHeader(int column) {
  // Column 0 holds the row names, so column c is channel c − 1; for example, column 3 is channel
  // 2.
  if (column < 1 || column > parameters_table_.channels) return;
  const int state = parameters_table_.header_state[static_cast<std::size_t>(column - 1)];
  if (state == 0) return;  // a header without a box
  OnHeaderClicked(column - 1, ClickedHeaderState(state));
}

void DebugSession::OnHeaderClicked(int channel, int state) {
  if (channel < 0 || channel >= kChannels) return;
  parameters_table_.header_state[static_cast<std::size_t>(channel)] = state;
  // Any state other than empty or ticked changes only the header, not what is drawn.
  if (state == kBoxEmpty || state == kBoxTicked) SetShown(channel, state == kBoxTicked);
  view_->RepaintGraphs();
}

void DebugSession::SetCtkPanelSwitch(bool on) {
  ctk_panel_switch_ = on;
  view_->RefreshControls();
}

void DebugSession::OnTabSelected() {
  ctk_panel_switch_ = false;
  controls_.lamp = Lamp::kIdle;
  view_->RefreshControls();
}

bool DebugSession::EndRun() {
  // A run that streams or waits for its handshake pauses at once and stops later on
  // kStopAfterPause; the caller learns of this from the true result.
  if (run_ == RunState::kStarting || run_ == RunState::kStreaming) {
    Pause();
    view_->StartTimer(DebugTimer::kStopAfterPause, options_.timings.stop_after_pause);
    return true;
  }
  if (run_ == RunState::kPaused) Stop();
  return false;
}

void DebugSession::OnTimer(DebugTimer timer) {
  // Each timer is stopped first, so every one fires once per start.
  view_->StopTimer(timer);
  switch (timer) {
    case DebugTimer::kSettling:
      settling_ = SettlingMark::kSettled;
      return;
    case DebugTimer::kWatchdog:
      // Damaged frames are answers too, but a run of nothing else is no run.
      if (run_ == RunState::kStreaming && controls_.status_text == texts::kFrameError) return OnFramesKeepFailing();
      // The synthesised timeout follows the same path as a timeout the link raises.
      return HandleStatus({DS_TIMEOUT, {}, std::nullopt});
    case DebugTimer::kStopAfterPause:
      if (run_ == RunState::kPaused) Stop();
      return;
  }
}

// ---- Statuses --------------------------------------------------------------

// The handshake answers move a run on only while it starts: a late answer
// after a Pause or Stop would otherwise set the adapter streaming behind a
// page that shows the run paused or ended.
void DebugSession::HandleStatus(const link::DebugStatus& status) {
  const bool starting = run_ == RunState::kStarting;
  switch (status.code) {
    case DS_STARTED:
      if (starting) OnStarted();
      return;
    case DS_POWER:
      if (starting) OnPower(status.answer);
      return;
    case DS_COMM:
      if (starting) OnLink(status.answer);
      return;
    case DS_TIMEOUT:
      return OnTimeout();
    case DS_FRAME_OK:
      return OnFrame(status.frame);
    case DS_FRAME_BAD:
      return OnFrameError();
    case DS_PARAMS:
      return OnParameters(status.answer);
  }
}

void DebugSession::OnStarted() {
  // The supply setting is sent as a single byte: only its low byte is kept.
  const std::uint8_t supply = static_cast<std::uint8_t>(settings_.supply);
  link_.SendCommand(CMD_DEBUG_POWER, {&supply, 1});
  ExpectAnswer();
}

void DebugSession::OnPower(const Report& answer) {
  // An answer[3] that is neither success nor failure is ignored, and the run waits for the
  // watchdog.
  if (answer[3] == kSucceeded) {
    link_.SendCommand(CMD_DEBUG_COMM);
    ExpectAnswer();
    return;
  }
  if (answer[3] != kFailed) return;
  failure_ = RunFailure::kRefused;
  // The run pauses before the message, which saves the records when that is ticked, and then
  // stops.
  Pause();
  view_->ShowMessageBox(answer[2] <= kLastInternalSupply ? texts::kInternalSupplyFailed
                                                         : texts::kExternalSupplyMissing);
  Stop();
}

void DebugSession::OnLink(const Report& answer) {
  if (answer[2] != kSucceeded) return OnLinkFailed();
  const bool iic = facts().link == shell::DebugLink::kIic;
  controls_.link_label = iic ? texts::kIicLink : texts::kSerialLink;
  // An IIC link always shows 100. A serial rate comes from answer[4..5] high byte first, so 0x01
  // and 0xC2 give 450.
  controls_.link_rate = iic ? kIicRate : answer[4] * 256 + answer[5];
  // The cap keeps every per-channel array index within kChannels.
  channels_ = std::min<int>(answer[3], kChannels);
  controls_.channels = channels_;

  parameters_table_.Rebuild(channels_);
  data_table_.Rebuild(channels_);
  view_->RebuildTables();
  // The run's channels are shown and their histories cleared before the resume, so the first frame
  // draws on empty graphs.
  for (int channel = 0; channel < channels_; ++channel) SetShown(channel, true);
  controls_.select_text = texts::kSelectNone;
  view_->RefreshControls();
  for (CurveGraph& curves : graphs_) {
    for (int channel = 0; channel < channels_; ++channel) curves.ClearHistory(channel);
  }
  view_->RepaintGraphs();
  records_.Clear(channels_);
  link_.SendDebugResume(channels_);
  ExpectAnswer();
  Enter(RunState::kStreaming);
}

void DebugSession::OnLinkFailed() {
  channels_ = 0;
  controls_.channels = 0;
  controls_.link_rate = 0;
  view_->RefreshControls();
  failure_ = RunFailure::kRefused;
  Pause();
  const bool iic = facts().failed_link == shell::DebugLink::kIic;
  view_->ShowMessageBox(iic ? texts::kIicLinkFailed : texts::kSerialLinkFailed);
  Stop();
}

// No command: the adapter is not answering. The Y-limit edits and "修改"
// stay as they were until the next Start and Stop. What the run recorded is
// saved as a Pause would save it: no later Pause comes to do it.
void DebugSession::OnTimeout() {
  view_->StopTimer(DebugTimer::kWatchdog);
  if (controls_.save_data) SaveRecords();
  view_->ShowMessageBox(texts::kTimeout);
  failure_ = RunFailure::kTimedOut;
  // This goes straight to Idle without Stop, so the channel count, link rate and status text keep
  // their values.
  Enter(RunState::kIdle);
  view_->RefreshControls();
}

// The adapter still streams: the run ends as a tab switch ends it, which
// tells the adapter to stop and saves what was recorded.
void DebugSession::OnFramesKeepFailing() {
  // The failure is set before EndRun, so the Stop it runs, now or after the timer, shows
  // kFrameError.
  failure_ = RunFailure::kFrameErrors;
  EndRun();
}

// Only a good frame keeps the watchdog waiting: frames that all fail their
// check would otherwise keep a run going that records nothing.
void DebugSession::OnFrameError() {
  controls_.status_text = texts::kFrameError;
  controls_.lamp = Lamp::kFrameError;
  view_->RefreshControls();
}

void DebugSession::OnFrame(const std::optional<link::TouchFrame>& frame) {
  // Only a streaming run rearms the watchdog; frames that arrive while paused do not.
  if (run_ == RunState::kStreaming) ExpectAnswer();
  // A good frame clears the frame-error text, which is what the watchdog's check in OnTimer reads.
  if (controls_.status_text == texts::kFrameError) controls_.status_text = texts::kFramesGood;
  controls_.lamp = Lamp::kFrameReceived;
  view_->RefreshControls();
  // Before the handshake sets the channel count, or for a frame without data, only the lamp and
  // status change.
  if (channels_ == 0 || !frame) return;

  const FrameRecord shown = DecodeFrame(*frame, channels_, IC_type());
  // A frame whose baselines are all zero is neither recorded nor drawn.
  if (AllBaselinesZero(shown, channels_)) return;
  // After settling, the records take SettledRecord's form of the frame, while the graphs and
  // tables always show the frame as decoded.
  records_.Append(settling_ == SettlingMark::kSettled ? SettledRecord(shown, channels_) : shown);

  for (int channel = 0; channel < channels_; ++channel) {
    const auto i = static_cast<std::size_t>(channel);
    graph(GraphKind::kBaseline).Append(channel, shown.baseline[i]);
    graph(GraphKind::kRawdata).Append(channel, shown.raw[i]);
    graph(GraphKind::kDiffer).Append(channel, shown.differ[i]);
  }
  parameters_table_.has_values = true;
  parameters_table_.values = shown;
  // Key lamps are updated only for frame families that carry key flags; otherwise they keep their
  // last value.
  if (shell::CarriesKeyFlags(facts().frames)) parameters_table_.key_lamps = shown.key_flags;
  data_table_.Add(settings_.data_kind, shown);
  view_->ShowFrame();
}

void DebugSession::OnParameters(const Report& answer) {
  view_->StopTimer(DebugTimer::kWatchdog);
  const bool taken = answer[2] == kParametersTaken;
  controls_.ctk_picture = taken ? CtkPicture::kOk : CtkPicture::kNg;
  view_->RefreshControls();
  // Once the adapter takes the parameters, StartOrStop starts a run from Idle or stops the run in
  // progress, following the button's text.
  if (taken) StartOrStop();
}

}  // namespace workstation::debugger
