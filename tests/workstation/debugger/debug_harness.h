#pragma once

// The debug page against the simulated adapter, driven the way the command
// line drives it: the link's statuses wait in a queue and the test's thread
// hands them to the page in order. Timers never fire by themselves: a test
// fires them, so no test waits for the 15 s settling mark or a watchdog.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ini/private_profile.h"
#include "sim/simulated_adapter.h"
#include "tests/support/sim_link.h"
#include "tests/support/tapped_simulator.h"
#include "tests/support/temp_dir.h"
#include "workstation/debugger/debug_pump.h"
#include "workstation/debugger/debug_session.h"
#include "workstation/debugger/saved_data_csv.h"
#include "workstation/link/adapter_link.h"
#include "workstation/link/queued_sink.h"

namespace debugger_test {

using common::hid::Report;
using namespace std::chrono_literals;
using namespace workstation::debugger;
using test_support::Via;
using workstation::link::DebugStatus;
using workstation::link::TouchFrame;

// What the page did to its window.
class RecordingView final : public DebugView {
 public:
  std::vector<std::string> boxes;
  int frames_shown = 0;
  int table_rebuilds = 0;
  std::map<DebugTimer, std::chrono::milliseconds> timers;  // the running ones, with their delays

  void ShowMessageBox(std::string_view text) override { boxes.emplace_back(text); }
  void RefreshControls() override {}
  void RebuildTables() override { ++table_rebuilds; }
  void ShowFrame() override { ++frames_shown; }
  void RepaintGraphs() override {}
  void StartTimer(DebugTimer timer, std::chrono::milliseconds delay) override { timers[timer] = delay; }
  void StopTimer(DebugTimer timer) override { timers.erase(timer); }

  [[nodiscard]] bool Runs(DebugTimer timer) const { return timers.contains(timer); }
};

using test_support::TappedSimulator;

struct RunSetup {
  int IC_type = 0;
  int chip = -1;  // the simulated target when it is not the chip the page debugs
  int channels = 16;
  sim::Faults faults{};
  Via via = Via::kInProcess;
  std::uint32_t frame_interval_us = 500;
  std::string parameters_ini{};  // Parameters.ini as the test leaves it
};

class DebugHarness {
 public:
  static constexpr auto kSafetyCap = 20s;  // only a broken run ever reaches it
  // The UTC+8 second 2018-5-3 14:07:09, when the first Pause saves.
  static constexpr std::chrono::system_clock::time_point kFirstPause{std::chrono::seconds(1525327629)};

  explicit DebugHarness(const RunSetup& setup)
      : adapter(std::make_shared<TappedSimulator>(SimulatorFor(setup))),
        reach_(test_support::ReachPeer(setup.via, adapter)),
        parameters(dir.Write("Parameters.ini", setup.parameters_ini)) {
    state.IC_type = setup.IC_type;
    link = std::make_unique<workstation::link::AdapterLink>(*reach_.transport, state, sink);
    DebugOptions options;
    options.csv_target = [this](std::chrono::system_clock::time_point time) { return dir / SavedDataFileName(time); };
    options.clock = [this] { return now; };
    page = std::make_unique<DebugSession>(*link, state, parameters, ctk, view, options);
    link->Discover();
  }

  static sim::SimOptions SimulatorFor(const RunSetup& setup) {
    sim::SimOptions options;
    options.chip = setup.chip >= 0 ? setup.chip : setup.IC_type;
    options.channels = setup.channels;
    options.faults = setup.faults;
    options.frame_interval_us = setup.frame_interval_us;
    return options;
  }

  // Hands statuses to the page until `done` holds after one of them; false
  // when the safety cap passed first.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds cap = kSafetyCap) {
    const auto until = std::chrono::steady_clock::now() + cap;
    while (!done()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left <= 0ms) return false;
      PumpDebugStatus(sink, *page, view, left);
    }
    return true;
  }

  // Hands statuses to the page until none came for `quiet`.
  void PumpUntilQuiet(std::chrono::milliseconds quiet = 200ms) {
    while (PumpDebugStatus(sink, *page, view, quiet)) {
    }
  }

  // Start, and the handshake until the run streams or has ended.
  bool StartRun() {
    page->StartOrStop();
    return PumpUntil([this] { return page->run_state() != RunState::kStarting; });
  }

  bool WaitForRecords(std::size_t count) {
    return PumpUntil([&] { return page->records().size() >= count; });
  }

  // Pauses, and lets the frames already on their way arrive.
  void PauseAndDrain() {
    page->PauseOrContinue();
    PumpUntilQuiet();
  }

  // A frame as the link hands it over.
  void ShowFrame(const TouchFrame& frame) { page->HandleStatus({workstation::link::DS_FRAME_OK, {}, frame}); }

  test_support::TempDir dir;
  std::shared_ptr<TappedSimulator> adapter;

 private:
  test_support::PeerTransport reach_;  // refers to the adapter

 public:
  workstation::shell::WorkstationState state;
  workstation::link::QueuedSink sink;
  common::ini::PrivateProfile parameters;
  CtkParameters ctk;
  RecordingView view;
  std::chrono::system_clock::time_point now = kFirstPause;
  std::unique_ptr<workstation::link::AdapterLink> link;
  std::unique_ptr<DebugSession> page;  // last: goes first
};

// A frame of `raw` and `baseline` values (one per channel) with its key flags.
inline TouchFrame MakeFrame(const std::vector<int>& raw, const std::vector<int>& baseline,
                            std::uint32_t key_flags = 0) {
  TouchFrame frame;
  frame.channels = static_cast<int>(raw.size());
  frame.key_flags = key_flags;
  const std::size_t n = raw.size();
  for (std::size_t i = 0; i < n; ++i) {
    frame.data[2 * i] = static_cast<std::uint8_t>(raw[i] >> 8);
    frame.data[2 * i + 1] = static_cast<std::uint8_t>(raw[i]);
    frame.data[2 * n + 2 * i] = static_cast<std::uint8_t>(baseline[i] >> 8);
    frame.data[2 * n + 2 * i + 1] = static_cast<std::uint8_t>(baseline[i]);
  }
  return frame;
}

}  // namespace debugger_test
