#pragma once

// The debug page's widget over a workstation session whose front end is the
// widget itself, in front of a tapped simulated adapter that streams touch
// frames. The link's events reach the test's (the GUI) thread as queued
// calls, so every wait is an event loop turning until a condition holds,
// with a safety cap.

#include <QTest>
#include <chrono>
#include <memory>

#include "tests/support/peer_transport.h"
#include "tests/support/tapped_simulator.h"
#include "tests/support/temp_dir.h"
#include "tests/workstation/gui/support/qt_link_sink.h"
#include "tests/workstation/operations/operations_harness.h"
#include "workstation/debugger/saved_data_csv.h"
#include "workstation/gui/debugger/debug_page.h"
#include "workstation/operations/operation_texts.h"
#include "workstation/session/workstation_session.h"

namespace gui_test {

using namespace std::chrono_literals;

struct RigSetup {
  int IC_type = 5;
  int channels = 6;
  sim::Faults faults{};
  std::uint32_t frame_interval_us = 2000;
};

// Only a broken run ever reaches it.
inline constexpr int kSafetyCapMs = 20000;

class DebugPageRig {
 public:
  // The UTC+8 second 2018-5-3 14:07:09, when every Pause saves.
  static constexpr std::chrono::system_clock::time_point kPauseTime{std::chrono::seconds(1525327629)};

  explicit DebugPageRig(const RigSetup& setup = {}) {
    sim::SimOptions simulated;
    simulated.chip = setup.IC_type;
    simulated.channels = setup.channels;
    simulated.faults = setup.faults;
    simulated.frame_interval_us = setup.frame_interval_us;
    adapter = std::make_shared<test_support::TappedSimulator>(simulated);
    auto reach = test_support::ReachPeer(test_support::Via::kInProcess, adapter);
    workstation::session::SessionOptions options;
    options.parameters = dir / "Parameters.ini";
    options.chip = setup.IC_type;
    options.debug.timings.stop_after_pause = 20ms;
    options.debug.csv_target = [this](std::chrono::system_clock::time_point time) {
      return dir / workstation::debugger::SavedDataFileName(time);
    };
    options.debug.clock = [] { return kPauseTime; };
    session = workstation::session::WorkstationSession::Open(options, {sink, programming, no_view_},
                                                             std::move(reach.transport));
    sink.Attach(session.get());
    page = std::make_unique<workstation::gui::debugger::DebugPage>(*session);
    page->resize(1280, 760);
    page->show();
  }
  ~DebugPageRig() {
    sink.Attach(nullptr);
    session.reset();  // before the page it shows itself through
  }

  [[nodiscard]] workstation::debugger::DebugSession& debug() { return session->debug(); }

  bool Connect() {
    session->Discover();
    return QTest::qWaitFor([this] { return programming.Shows(workstation::operations::texts::kVersionOk.zh); },
                           kSafetyCapMs);
  }
  // Start, and wait for the run to stream `records` recorded frames.
  bool Stream(std::size_t records) {
    Click("start");
    return QTest::qWaitFor([&] { return debug().records().size() >= records; }, kSafetyCapMs);
  }
  template <typename Widget = QWidget>
  Widget* Find(const QString& name) const {
    return page->findChild<Widget*>(name);
  }
  void Click(const QString& button) { QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton); }
  // From here on the adapter's answers are lost on the way: the records stop
  // where they are, and a check of the page against them races nothing.
  void Hold() { adapter->set_tamper([](const auto&, auto&) { return false; }); }
  // The page shows what the session last told it.
  bool Rendered() {
    return QTest::qWaitFor([this] { return !page->RenderPending(); }, kSafetyCapMs);
  }

  test_support::TempDir dir;
  std::shared_ptr<test_support::TappedSimulator> adapter;
  QtLinkSink sink;
  operations_test::RecordingView programming;

 private:
  workstation::debugger::NoDebugView no_view_;

 public:
  std::unique_ptr<workstation::gui::debugger::DebugPage> page;
  std::unique_ptr<workstation::session::WorkstationSession> session;
};

}  // namespace gui_test
