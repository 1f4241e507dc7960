#pragma once

#include <chrono>
#include <string_view>

namespace workstation::debugger {

// The page's timers: the 15 s settling mark after Start, the watchdog that
// raises DS_TIMEOUT when the adapter falls silent, and the wait between the
// pause and the stop of a run that a tab switch or the shutdown ends.
enum class DebugTimer { kSettling, kWatchdog, kStopAfterPause };

// What the debug page changes on screen. The window renders it from the
// page's models; the command line prints it; tests record it.
class DebugView {
 public:
  virtual ~DebugView() = default;

  virtual void ShowMessageBox(std::string_view text) = 0;
  // Buttons, status text and lamp, link values, pictures, header tick boxes
  // and key lamps changed: show them again.
  virtual void RefreshControls() = 0;
  // Both tables have new columns for the run's channel count, and no rows.
  virtual void RebuildTables() = 0;
  // A frame was shown: the graphs have new values, the parameters table the
  // frame's and the data table a new row (or it started afresh).
  virtual void ShowFrame() = 0;
  // Shown flags or Y ranges of the graphs changed.
  virtual void RepaintGraphs() = 0;
  // A one-shot timer; starting a running one starts it over. When it fires
  // the front end calls DebugSession::OnTimer.
  virtual void StartTimer(DebugTimer timer, std::chrono::milliseconds delay) = 0;
  virtual void StopTimer(DebugTimer timer) = 0;
};

// The view a session starts with when a window's debug page, made after the
// session, takes the view over; nothing can reach it in between.
class NoDebugView final : public DebugView {
 public:
  void ShowMessageBox(std::string_view) override {}
  void RefreshControls() override {}
  void RebuildTables() override {}
  void ShowFrame() override {}
  void RepaintGraphs() override {}
  void StartTimer(DebugTimer, std::chrono::milliseconds) override {}
  void StopTimer(DebugTimer) override {}
};

}  // namespace workstation::debugger
