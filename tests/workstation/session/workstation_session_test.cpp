/*
 * Drives WorkstationSession end to end against an in-process simulated adapter that records every
 * command code it receives. The fixture opens a session over a QueuedSink, with a recording
 * front-end view and a TimerView for the debug page, and HandleUntil pumps queued events until a
 * condition holds or ten seconds pass. The tests cover device arrival and removal messages,
 * language switches, shutdown saving the chip to Parameters.ini, debug runs paused or stopped by
 * tab switches, EEPROM cell edits, and the production log of one-click writes. Close must close
 * the queue before it destroys the session.
 */
#include "workstation/session/workstation_session.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/peer_transport.h"
#include "tests/support/tapped_simulator.h"
#include "tests/support/temp_dir.h"
#include "tests/workstation/operations/operations_harness.h"
#include "workstation/operations/operation_texts.h"
#include "workstation/shell/init_parameters.h"

namespace workstation::session {
namespace {

using namespace std::chrono_literals;
using common::hid::DeviceEvent;
using common::text::Language;
using debugger::DebugTimer;

// The debug page's timers, which the test fires by hand.
class TimerView final : public debugger::DebugView {
 public:
  // Each timer the debug page has started, with its delay; StopTimer erases it, so contains()
  // tells whether it is running.
  std::map<DebugTimer, std::chrono::milliseconds> running;
  // Counts RefreshControls calls, which the CTK test uses to see that a chip change redraws the
  // controls.
  int refreshes = 0;
  void ShowMessageBox(std::string_view) override {}
  void RefreshControls() override { ++refreshes; }
  void RebuildTables() override {}
  void ShowFrame() override {}
  void RepaintGraphs() override {}
  void StartTimer(DebugTimer timer, std::chrono::milliseconds delay) override { running[timer] = delay; }
  void StopTimer(DebugTimer timer) override { running.erase(timer); }
};

// A session with a window-less front end, in front of a tapped simulated adapter.
class SessionTest : public ::testing::Test {
 protected:
  // Without a chip, the session takes the one Parameters.ini keeps.
  void Open(std::optional<int> IC_type, Language language = Language::kChinese) {
    // Closing first lets a test call Open several times, as the stored-chip and EEPROM loops do.
    Close();
    queue_ = std::make_unique<link::QueuedSink>();
    sim::SimOptions simulated;
    // With no chip given, the simulator models chip 0 while the session reads its own chip from
    // Parameters.ini.
    simulated.chip = IC_type.value_or(0);
    simulated.frame_interval_us = 500;
    adapter_ = std::make_shared<test_support::TappedSimulator>(simulated);
    auto reach = test_support::ReachPeer(test_support::Via::kInProcess, adapter_);
    SessionOptions options;
    options.parameters = dir_ / "Parameters.ini";
    options.chip = IC_type;
    options.language = language;
    options.link_timings.answer_wait = 250ms;
    session_ = WorkstationSession::Open(options, {*queue_, view_, debug_view_}, std::move(reach.transport));
  }
  // A transfer thread waiting on a start notice must not outlive the session.
  void Close() {
    if (queue_) queue_->Close();
    session_.reset();
  }
  void TearDown() override { Close(); }

  // Handles events until `done` holds (a safety cap, not a delay).
  bool HandleUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      // Returns false on timeout so callers can ASSERT on it instead of hanging; each pass waits
      // up to 100 ms for one event.
      if (std::chrono::steady_clock::now() > until) return false;
      session_->HandleNext(*queue_, 100ms);
    }
    return true;
  }
  bool Connected() {
    // Discover only starts the exchange, so success is seen once the version-ok text shows, in
    // either language.
    session_->Discover();
    return HandleUntil([&] {
      const auto& ok = operations::texts::kVersionOk;
      return view_.Shows(ok.zh) || view_.Shows(ok.en);
    });
  }
  // The command codes the simulator received, in order, so back() is the last one sent.
  std::vector<std::uint8_t> Codes() const { return adapter_->Codes(); }

  test_support::TempDir dir_;
  std::shared_ptr<test_support::TappedSimulator> adapter_;
  std::unique_ptr<link::QueuedSink> queue_;
  operations_test::RecordingView view_;
  TimerView debug_view_;
  std::unique_ptr<WorkstationSession> session_;
};

TEST_F(SessionTest, ArrivalRediscoversAndOnlyTheAdapterLeavingIsReported) {
  Open(10);
  ASSERT_TRUE(Connected());
  const std::string path = session_->link().device_path();
  ASSERT_FALSE(path.empty());

  view_.Clear();
  // Removing a path other than the open adapter's leaves the link open and shows nothing.
  session_->DeviceChanged({DeviceEvent::Kind::kRemoval, "/dev/hidraw99"});
  EXPECT_TRUE(view_.messages.empty()) << "another device leaving says nothing";
  EXPECT_TRUE(session_->link().is_open());

  std::string shouted = path;
  // Upper-casing the real path checks that removals are matched without regard to case.
  for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  session_->DeviceChanged({DeviceEvent::Kind::kRemoval, shouted});
  EXPECT_EQ(view_.messages, std::vector<std::string>{"设备被拔出"}) << "paths compare ignoring case";
  EXPECT_FALSE(session_->link().is_open());

  view_.Clear();
  // An arrival starts discovery again; the connected message is shown first, before the version-ok
  // text.
  session_->DeviceChanged({DeviceEvent::Kind::kArrival, path});
  ASSERT_TRUE(HandleUntil([&] { return view_.Shows(operations::texts::kVersionOk.zh); }));
  EXPECT_EQ(view_.messages.front(), "设备已连接");
  EXPECT_TRUE(session_->link().is_open());
}

TEST_F(SessionTest, DeviceMessagesFollowTheLanguage) {
  Open(10, Language::kEnglish);
  ASSERT_TRUE(Connected());
  view_.Clear();
  // The removal message uses the language in force when the event arrives, English here, while the
  // arrival after the switch is reported in Chinese.
  session_->DeviceChanged({DeviceEvent::Kind::kRemoval, session_->link().device_path()});
  session_->SetLanguage(Language::kChinese);
  session_->DeviceChanged({DeviceEvent::Kind::kArrival, "x"});
  EXPECT_EQ(view_.messages[0], "Device Pulled Out!");
  EXPECT_EQ(view_.messages[1], "设备已连接");
}

TEST_F(SessionTest, ALanguageSwitchRelabelsTheWindowThePageAndItsPanesButKeepsTheImage) {
  Open(8);
  // The start-up caption's version text differs from the caption that a later switch back to
  // Chinese shows.
  EXPECT_EQ(session_->window_texts().caption, "调试烧录--V1.0.1.1a(客户端)");
  EXPECT_EQ(session_->window_texts().chip_frame, "   芯片型号   ");
  // A nonzero write length lets the switch be seen keeping the buffer contents while the panes are
  // relabelled.
  session_->buffers().write.length = 4;

  session_->SetLanguage(Language::kEnglish);
  const auto english = session_->window_texts();
  EXPECT_EQ(english.caption, "Debug Tools--V1.0.1.0a(Guest)");
  EXPECT_EQ(english.programming_tab, "Program");
  EXPECT_EQ(english.debug_tab, "Debug");
  EXPECT_EQ(view_.control_texts[1009], "Download");
  EXPECT_EQ(view_.control_texts[1248], "Create *.vx");
  EXPECT_FALSE(view_.control_texts.contains(1017)) << "3V keeps its text";
  EXPECT_EQ(view_.panes[operations::BufferPane::kWriteBuffer], "NULL\n");
  EXPECT_EQ(view_.panes[operations::BufferPane::kReadBuffer], "NULL\n");
  EXPECT_EQ(session_->buffers().write.length, 4U) << "the buffers keep their contents";
  // Chip 8's configuration page is fetched once and checked again after the switch back, so the
  // same page object is relabelled, not replaced.
  const chippages::ChipPage* mcu01 = session_->pages().Page(8, chippages::PageKind::kConfiguration);
  EXPECT_EQ(mcu01->caption(1363), "InfWriteProtection") << "the MCU01 page follows the language";

  session_->SetLanguage(Language::kChinese);
  EXPECT_EQ(session_->window_texts().caption, "调试烧录--V1.0.1.0a(客户端)") << "not the start-up caption";
  EXPECT_EQ(session_->window_texts().chip_frame, "  芯片选择  ");
  EXPECT_EQ(view_.control_texts[1009], "一键写Flash");
  EXPECT_EQ(view_.panes[operations::BufferPane::kWriteBuffer], "还未打开文件,写缓冲为空.\n");
  EXPECT_EQ(mcu01->caption(1363), "INF写擦除保护");
}

TEST_F(SessionTest, ShutdownSavesTheChipAndTellsAnIdleAdapterToStopDebugging) {
  Open(5);
  ASSERT_TRUE(Connected());
  session_->SelectChip(7);
  // An empty string means success; the chip written back is 7, the one selected, not the 5 the
  // session opened with, and with no run active a debug stop is the last code sent before the link
  // closes.
  EXPECT_EQ(session_->Shutdown(), "");
  EXPECT_EQ(shell::ReadSavedIcType(common::ini::PrivateProfile(dir_ / "Parameters.ini")).IC_type, 7);
  EXPECT_EQ(Codes().back(), common::wire::CMD_DEBUG_STOP);
  EXPECT_FALSE(session_->link().is_open());
}

TEST_F(SessionTest, AStoredChipNoEntryHasStartsOnTheFirstChipAndIsMendedAtShutdown) {
  // Each stored value is outside the catalogue's range of 0 to 13 (14 is one past the end), so the
  // session starts on chip 0 and shutdown writes 0 over the bad value.
  for (const char* stored : {"99", "-1", "14"}) {
    dir_.Write("Parameters.ini", std::string("[InitParameters]\r\nm_ictype=") + stored + "\r\n");
    Open(std::nullopt);
    EXPECT_EQ(session_->IC_type(), 0) << stored;
    ASSERT_TRUE(Connected()) << stored;
    EXPECT_EQ(session_->Shutdown(), "");
    // The default of -2 tells a missing key apart from the mended value 0.
    EXPECT_EQ(common::ini::PrivateProfile(dir_ / "Parameters.ini").ReadInt("InitParameters", "m_ictype", -2), 0);
  }
}

TEST_F(SessionTest, ATabSwitchPausesAStreamingRunAndStopsItAfterTheWait) {
  Open(10);
  ASSERT_TRUE(Connected());
  auto& debug = session_->debug();
  debug.StartOrStop();
  ASSERT_TRUE(HandleUntil([&] { return debug.run_state() == debugger::RunState::kStreaming; }));

  // Leaving the debug tab while streaming pauses the run, sends a pause, and starts a 500 ms
  // kStopAfterPause timer rather than stopping at once.
  session_->SwitchTab(Tab::kProgramming);
  EXPECT_EQ(debug.run_state(), debugger::RunState::kPaused);
  ASSERT_TRUE(debug_view_.running.contains(DebugTimer::kStopAfterPause));
  EXPECT_EQ(debug_view_.running[DebugTimer::kStopAfterPause], 500ms);
  EXPECT_EQ(Codes().back(), common::wire::CMD_DEBUG_PAUSE);

  // Firing the timer by hand stands in for the page's timer; the run goes idle and a stop is sent.
  debug.OnTimer(DebugTimer::kStopAfterPause);
  EXPECT_EQ(debug.run_state(), debugger::RunState::kIdle);
  EXPECT_EQ(Codes().back(), common::wire::CMD_DEBUG_STOP);

  // A paused run stops at once.
  debug.StartOrStop();
  ASSERT_TRUE(HandleUntil([&] { return debug.run_state() == debugger::RunState::kStreaming; }));
  debug.PauseOrContinue();
  // With the run already paused, switching to the debug tab stops it immediately, without a timer.
  session_->SwitchTab(Tab::kDebug);
  EXPECT_EQ(debug.run_state(), debugger::RunState::kIdle);
  EXPECT_EQ(Codes().back(), common::wire::CMD_DEBUG_STOP);
}

TEST_F(SessionTest, TheCtkPanelShowsWhileItsSwitchIsOnForChipsFromIcType3) {
  Open(0);
  auto& debug = session_->debug();
  // Types 0 to 13 cover the whole catalogue; turning the switch on shows the panel only from type
  // 3 up, and turning it off hides it for every type.
  for (int IC_type = 0; IC_type <= 13; ++IC_type) {
    const int refreshes = debug_view_.refreshes;
    session_->SelectChip(IC_type);
    EXPECT_GT(debug_view_.refreshes, refreshes) << "a chip change shows the chip's controls";
    debug.SetCtkPanelSwitch(false);
    EXPECT_FALSE(debug.ctk_panel_shown()) << IC_type;
    debug.SetCtkPanelSwitch(true);
    EXPECT_EQ(debug.ctk_panel_shown(), IC_type >= 3) << IC_type;
  }
}

TEST_F(SessionTest, SelectingTheDebugTabTurnsTheCtkPanelOffAndTheLampToIdle) {
  Open(10);
  ASSERT_TRUE(Connected());
  auto& debug = session_->debug();
  debug.SetCtkPanelSwitch(true);
  debug.StartOrStop();
  // The lamp reaches kFrameReceived only after a frame of the streaming run has arrived.
  ASSERT_TRUE(HandleUntil([&] { return debug.controls().lamp == debugger::Lamp::kFrameReceived; }));

  session_->SwitchTab(Tab::kProgramming);
  EXPECT_TRUE(debug.ctk_panel_shown()) << "leaving the tab keeps the switch";
  EXPECT_EQ(debug.controls().lamp, debugger::Lamp::kFrameReceived);
  // Switching back to the debug tab turns the switch off, resets the lamp to idle, and stops the
  // run that leaving the tab had paused.
  session_->SwitchTab(Tab::kDebug);
  EXPECT_FALSE(debug.ctk_panel_shown());
  EXPECT_EQ(debug.controls().lamp, debugger::Lamp::kIdle);
  EXPECT_EQ(debug.run_state(), debugger::RunState::kIdle) << "the run the first switch paused";
}

TEST_F(SessionTest, TheWindowsPageTakesOverTheDebugView) {
  Open(3);
  ASSERT_TRUE(Connected());
  TimerView page;
  // After SetView, starting a run puts its settling timer on the new view only.
  session_->debug().SetView(page);
  session_->debug().StartOrStop();
  EXPECT_TRUE(page.running.contains(DebugTimer::kSettling));
  EXPECT_FALSE(debug_view_.running.contains(DebugTimer::kSettling)) << "the view the session was opened with";
}

TEST_F(SessionTest, EepromCellEditsLandWhereTheChipKeepsItsEepromData) {
  struct Case {
    int IC_type;
    std::size_t eeprom_buffer_at;  // SIZE_MAX: untouched
    std::size_t write_buffer_at;
  };
  constexpr auto kNone = SIZE_MAX;
  // Chips 11 and 13 store the cell at offset 10 of the EEPROM buffer, chips 7 and 5 at 0x9000 + 10
  // of the write buffer, and chip 1 stores it nowhere; every other byte of both buffers must stay
  // 0xFF.
  for (const Case& c : {Case{11, 10, kNone}, Case{13, 10, kNone}, Case{7, kNone, 0x9000 + 10},
                        Case{5, kNone, 0x9000 + 10}, Case{1, kNone, kNone}}) {
    Open(c.IC_type);
    session_->EditEepromCell({10, 0x5A});
    const auto& buffers = session_->buffers();
    for (std::size_t i = 0; i < buffers.eeprom_write.size(); ++i) {
      ASSERT_EQ(buffers.eeprom_write[i], i == c.eeprom_buffer_at ? 0x5A : 0xFF) << c.IC_type << " at " << i;
    }
    for (std::size_t i = 0; i < buffers.write.buffer.size(); ++i) {
      ASSERT_EQ(buffers.write.buffer[i], i == c.write_buffer_at ? 0x5A : 0xFF) << c.IC_type << " at " << i;
    }
  }
}

// The window's one-click write goes through the session, which logs it where
// Parameters.ini says; the record is in the file by the time the page hears
// the operation end, and a write the front end gave up on is logged too.
TEST_F(SessionTest, OneClickWritesAreLoggedWhereParametersIniSays) {
  // Named from the settings folder, wherever the program runs.
  dir_.Write("Parameters.ini", "[ProductionLog]\nLogFile=line.jsonl\n");
  const auto log = dir_ / "line.jsonl";
  // 600 bytes of 0x5A, so a 0x5A at flash byte 599 shows that the whole image arrived.
  const auto image = dir_.Write("fw.bin", std::string(600, '\x5A'));
  Open(3);
  ASSERT_TRUE(Connected());
  session_->programming().OpenFile(image);
  session_->OneClickWrite();
  // view_.finished counts the operation ends the page has heard of; by then the record must
  // already be in the file.
  ASSERT_TRUE(HandleUntil([&] { return view_.finished > 0; }));
  // Re-reads and parses the whole file on each call, one JSON object per line.
  const auto lines = [&] {
    std::vector<nlohmann::json> records;
    std::istringstream text(test_support::ReadFile(log));
    for (std::string line; std::getline(text, line);) records.push_back(nlohmann::json::parse(line));
    return records;
  };
  auto records = lines();
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0]["outcome"], "succeeded");
  // The adapter field is the link's device path, and the image field is the file name without its
  // folder.
  EXPECT_EQ(records[0]["adapter"], session_->link().device_path());
  EXPECT_EQ(records[0]["chip"], "ZQ3150");
  EXPECT_EQ(records[0]["image"], "fw.bin");
  // config is the first configuration word, as two upper-case hex digits.
  EXPECT_EQ(records[0]["config"], fmt::format("{:02X}", adapter_->sim().ConfigWords()[0]));
  EXPECT_EQ(adapter_->sim().Flash()[599], 0x5A);

  // The adapter falls silent: the front end's wait ends, not the operation.
  adapter_->set_tamper([](const auto&, auto&) { return false; });
  session_->OneClickWrite();
  // Abandoning logs at once, with the outcome and text given and no event pumping; the adapter
  // never answered, so no configuration was read.
  session_->AbandonOneClickWrite(production::WriteOutcome::kLost, operations::texts::kTimeout.zh);
  records = lines();
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[1]["outcome"], "lost");
  EXPECT_EQ(records[1]["failure"], "等待数据超时!");
  EXPECT_EQ(records[1]["config"], "") << "it never got to the configuration stage";

  // The adapter leaves during a write, as the window hears of it.
  session_->OneClickWrite();
  // Removing the open adapter during a write logs that write as lost, with the removal message,
  // and no event pumping is needed.
  session_->DeviceChanged({DeviceEvent::Kind::kRemoval, session_->link().device_path()});
  records = lines();
  ASSERT_EQ(records.size(), 3U);
  EXPECT_EQ(records[2]["outcome"], "lost");
  EXPECT_EQ(records[2]["failure"], "设备被拔出");
}

TEST_F(SessionTest, ALogSettingOfNoKnownFormatIsReportedAndLogsNothing) {
  // The setting is an absolute path whose extension matches no format.
  dir_.Write("Parameters.ini", "[ProductionLog]\nLogFile=" + dir_.Utf8("line.txt") + "\n");
  Open(3);
  // The session still opens, without a log, and shows one message box naming the file.
  EXPECT_FALSE(session_->production_log());
  ASSERT_EQ(view_.boxes.size(), 1U);
  EXPECT_NE(view_.boxes[0].find("line.txt"), std::string::npos) << view_.boxes[0];
}

}  // namespace
}  // namespace workstation::session
