// The debug page against the simulated adapter served over TCP:
// the run handshake and its failures, the buttons through a run, frames into
// records, graphs and tables, the CSV files a Pause writes, the parameter
// download, and the watchdog that raises DS_TIMEOUT.
#include "workstation/debugger/debug_session.h"

#include <gtest/gtest.h>

#include "tests/support/sent_frames.h"
#include "tests/workstation/debugger/debug_harness.h"
#include "tests/workstation/debugger/expected_csv.h"

namespace debugger_test {
namespace {

using enum common::wire::Command;
using enum workstation::link::DebugStatusCode;

// Every test in this fixture talks to the simulator over TCP, whatever Via the setup asked for.
class DebugSessionTest : public ::testing::Test {
 protected:
  std::unique_ptr<DebugHarness> Open(RunSetup setup) {
    setup.via = Via::kTcp;
    return std::make_unique<DebugHarness>(setup);
  }
};

TEST_F(DebugSessionTest, HandshakeFailuresPauseSayWhyAndStop) {
  // A case sets the simulated chip apart from IC_type where the link should fail, sets power_fail
  // for supply failures, and gives the supply choice sent with the power command.
  struct Case {
    const char* name;
    int IC_type;
    int chip;
    bool power_fail;
    std::int32_t vcc;
    std::string_view box;
    std::vector<std::uint8_t> commands;
  };
  // After a supply failure the page sends Pause and Stop straight after the power command; after a
  // link failure the COMM command comes before them.
  const std::vector<std::uint8_t> supply_failed{CMD_DEBUG_START, CMD_DEBUG_POWER, CMD_DEBUG_PAUSE, CMD_DEBUG_STOP};
  const std::vector<std::uint8_t> link_failed{CMD_DEBUG_START, CMD_DEBUG_POWER, CMD_DEBUG_COMM, CMD_DEBUG_PAUSE,
                                              CMD_DEBUG_STOP};
  for (const Case& c : {
           // Supply choices 0 and 1 with a power fault report the internal supply; choice 2
           // reports the external one.
           Case{"internal 3 V", 0, 0, true, 0, texts::kInternalSupplyFailed, supply_failed},
           Case{"internal 5 V", 5, 5, true, 1, texts::kInternalSupplyFailed, supply_failed},
           Case{"external", 12, 12, true, 2, texts::kExternalSupplyMissing, supply_failed},
           Case{"IIC of IC_type 3", 3, 0, false, 1, texts::kIicLinkFailed, link_failed},
           Case{"IIC of IC_type 12", 12, 1, false, 1, texts::kIicLinkFailed, link_failed},
           Case{"serial of IC_type 1", 1, 5, false, 1, texts::kSerialLinkFailed, link_failed},
           Case{"IC_type 13 reports a serial failure", 13, 2, false, 1, texts::kSerialLinkFailed, link_failed},
       }) {
    SCOPED_TRACE(c.name);
    RunSetup setup{.IC_type = c.IC_type, .chip = c.chip};
    setup.faults.power_fail = c.power_fail;
    const auto harness = Open(setup);
    auto& page = *harness->page;
    // The supply choice travels in byte 2 of CMD_DEBUG_POWER, as checked below.
    page.SetSupply(c.vcc);
    // StartRun returns once the page leaves Starting, which a refused handshake also does.
    ASSERT_TRUE(harness->StartRun());
    // Draining lets the Pause and Stop that the failure sends reach the adapter before the command
    // list is read.
    harness->PumpUntilQuiet();
    EXPECT_EQ(harness->view.boxes, std::vector<std::string>{std::string(c.box)});
    // The adapter saw exactly the expected commands, in this order.
    EXPECT_EQ(harness->adapter->Codes(c.commands.size()), c.commands);
    EXPECT_EQ(harness->adapter->Last(CMD_DEBUG_POWER)[2], c.vcc);
    // After a refusal the page is idle with its controls back at the start state: Start on, Pause
    // off, no channels, no rate, no watchdog.
    EXPECT_EQ(page.run_state(), RunState::kIdle);
    EXPECT_EQ(page.failure(), RunFailure::kRefused);
    EXPECT_FALSE(page.running());
    EXPECT_EQ(page.controls().start_text, texts::kStart);
    EXPECT_TRUE(page.controls().start_enabled);
    EXPECT_EQ(page.controls().pause_text, texts::kPause);
    EXPECT_FALSE(page.controls().pause_enabled);
    EXPECT_EQ(page.controls().channels, 0);
    EXPECT_EQ(page.controls().link_rate, 0);
    EXPECT_FALSE(harness->view.Runs(DebugTimer::kWatchdog));
  }
}

TEST_F(DebugSessionTest, LinkAnswerSetsChannelsLabelAndRate) {
  struct Case {
    int IC_type;
    int chip_channels;
    int channels;
    std::string_view label;
    int rate;
  };
  for (const Case& c : {
           // The simulated chip has chip_channels channels; the page caps a run at 32, so 40
           // becomes 32.
           Case{0, 16, 16, texts::kSerialLink, 9600},
           Case{2, 40, 32, texts::kSerialLink, 9600},  // capped at 32
           Case{3, 8, 8, texts::kIicLink, 100},
           Case{13, 40, 32, texts::kIicLink, 100},
       }) {
    SCOPED_TRACE(testing::Message() << "IC_type " << c.IC_type << ", " << c.chip_channels << " channels");
    const auto harness = Open({.IC_type = c.IC_type, .channels = c.chip_channels});
    auto& page = *harness->page;
    ASSERT_TRUE(harness->StartRun());
    EXPECT_EQ(page.run_state(), RunState::kStreaming);
    EXPECT_EQ(page.controls().channels, c.channels);
    EXPECT_EQ(page.controls().link_label, c.label);
    EXPECT_EQ(page.controls().link_rate, c.rate);
    // Byte 2 of the resume command carries the run's channel count after the cap.
    EXPECT_EQ(harness->adapter->Last(CMD_DEBUG_RESUME)[2], c.channels);
    EXPECT_EQ(page.parameters_table().channels, c.channels);
    EXPECT_EQ(page.data_table().channels(), c.channels);
    // Exactly the run's first `channels` channels are shown; the rest of the 32 stay hidden.
    for (int channel = 0; channel < 32; ++channel) EXPECT_EQ(page.shown(channel), channel < c.channels) << channel;

    ASSERT_TRUE(harness->WaitForRecords(3));
    EXPECT_EQ(page.records().channels(), c.channels);
    // SentFrames decodes what the simulator delivered, so the records can be compared with what
    // was sent.
    const auto sent = test_support::SentFrames(harness->adapter->delivered(), c.IC_type, c.channels);
    ASSERT_GE(sent.size(), 3U);
    const auto& third = page.records()[2];
    // Only the run's channels are compared; the record arrays are longer.
    EXPECT_EQ(std::vector<int>(third.raw.begin(), third.raw.begin() + c.channels), sent[2].raw)
        << "every channel of the run is decoded";
    EXPECT_EQ(std::vector<int>(third.baseline.begin(), third.baseline.begin() + c.channels), sent[2].baseline);
    harness->PauseAndDrain();
  }
}

TEST_F(DebugSessionTest, ARunOfNoChannelsShowsNothingAndKeepsNoRecord) {
  const auto harness = Open({.IC_type = 4, .channels = 0});
  auto& page = *harness->page;
  // Saving is on, so the Pause below would write a file if any record existed.
  page.SetSaveData(true);
  ASSERT_TRUE(harness->StartRun());
  EXPECT_EQ(page.controls().channels, 0);
  EXPECT_EQ(harness->adapter->Last(CMD_DEBUG_RESUME)[2], 0);
  int frames = 0;
  // Counts pump steps that end with the lamp showing a received frame: frames do arrive, yet they
  // make no record and no repaint.
  ASSERT_TRUE(harness->PumpUntil([&] {
    frames += page.controls().lamp == Lamp::kFrameReceived;
    return frames >= 5;
  }));
  EXPECT_TRUE(page.records().empty());
  EXPECT_EQ(harness->view.frames_shown, 0);
  harness->PauseAndDrain();
  EXPECT_FALSE(page.last_saved().has_value()) << "no record, no file";
  // The temp directory holds only Parameters.ini, which the harness wrote, so no CSV was created.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(harness->dir.path()), {}), 1) << "Parameters.ini only";
}

TEST_F(DebugSessionTest, ButtonsFollowTheRunThroughItsStates) {
  const auto harness = Open({.IC_type = 6, .channels = 4});
  auto& page = *harness->page;
  const auto expect = [&](std::string_view state, std::string_view start, bool start_on, std::string_view pause,
                          bool pause_on, bool limits_on) {
    SCOPED_TRACE(state);
    EXPECT_EQ(page.controls().start_text, start);
    EXPECT_EQ(page.controls().start_enabled, start_on);
    EXPECT_EQ(page.controls().pause_text, pause);
    EXPECT_EQ(page.controls().pause_enabled, pause_on);
    EXPECT_EQ(page.controls().y_limits_enabled, limits_on);
  };
  // When idle, Start is enabled, Pause is disabled, and the Y limits can be edited.
  expect("Idle", texts::kStart, true, texts::kPause, false, true);
  EXPECT_TRUE(page.controls().modify_enabled);

  // Nothing is pumped yet, so the page is in Starting; the 15 s settling timer starts at once,
  // with the Start button.
  page.StartOrStop();
  expect("Starting", texts::kStop, false, texts::kPause, true, false);
  EXPECT_TRUE(page.running());
  EXPECT_FALSE(page.controls().modify_enabled);
  EXPECT_EQ(harness->view.timers.at(DebugTimer::kSettling), std::chrono::milliseconds(15000));

  ASSERT_TRUE(harness->PumpUntil([&] { return page.run_state() != RunState::kStarting; }));
  EXPECT_EQ(page.run_state(), RunState::kStreaming);
  expect("Streaming", texts::kStop, false, texts::kPause, true, false);
  ASSERT_TRUE(harness->WaitForRecords(2));

  // The page pauses and saves nothing, because saving is off.
  harness->PauseAndDrain();
  EXPECT_EQ(page.run_state(), RunState::kPaused);
  expect("Paused", texts::kStop, true, texts::kContinue, true, true);
  EXPECT_FALSE(page.controls().modify_enabled);
  // The watchdog stops on Pause, so a paused run cannot time out.
  EXPECT_FALSE(harness->view.Runs(DebugTimer::kWatchdog)) << "nothing is owed while paused";

  // Continue sends a resume and streams again.
  page.PauseOrContinue();
  expect("Streaming again", texts::kStop, false, texts::kPause, true, false);
  EXPECT_EQ(harness->adapter->Last(CMD_DEBUG_RESUME)[2], 4) << "Continue resumes with the run's channel count";
  harness->PauseAndDrain();

  // Stop from the paused state returns the page to idle with 0 channels and a clean lamp and
  // status.
  page.StartOrStop();
  expect("Idle again", texts::kStart, true, texts::kPause, false, true);
  EXPECT_TRUE(page.controls().modify_enabled);
  EXPECT_FALSE(page.running());
  EXPECT_EQ(page.controls().channels, 0);
  EXPECT_EQ(page.controls().status_text, texts::kFramesGood);
  EXPECT_EQ(page.controls().lamp, Lamp::kIdle);
  // The whole run, in the order the adapter received it: handshake, resume, two pause/resume
  // rounds, then stop.
  EXPECT_EQ(harness->adapter->Codes(8),
            (std::vector<std::uint8_t>{CMD_DEBUG_START, CMD_DEBUG_POWER, CMD_DEBUG_COMM, CMD_DEBUG_RESUME,
                                       CMD_DEBUG_PAUSE, CMD_DEBUG_RESUME, CMD_DEBUG_PAUSE, CMD_DEBUG_STOP}));
  EXPECT_FALSE(page.records().empty()) << "Stop keeps the records";
}

TEST_F(DebugSessionTest, YLimitsThatAreNotAscendingRefuseStartAndSendNothing) {
  // m_dmin −1000 above m_dmax −2000 makes the Differ limits descending; the section name is
  // spelled as the page reads it.
  const auto harness = Open({.IC_type = 1, .parameters_ini = "[BebugParameters]\r\nm_dmin=-1000\r\nm_dmax=-2000\r\n"});
  auto& page = *harness->page;
  // The refusal happens before anything goes out: a message box, no state change, no timer.
  page.StartOrStop();
  EXPECT_EQ(harness->view.boxes, std::vector<std::string>{std::string(texts::kDifferLimits)});
  EXPECT_EQ(page.run_state(), RunState::kIdle);
  EXPECT_TRUE(harness->view.timers.empty());
  // Ascending limits go straight into the graph and let the next Start through.
  page.SetYLimits(GraphKind::kDiffer, {-2000, -1000});
  EXPECT_EQ(page.graph(GraphKind::kDiffer).y_min(), -2000);
  ASSERT_TRUE(harness->StartRun());
  EXPECT_EQ(page.run_state(), RunState::kStreaming);
  // START is the first command the adapter ever saw, so the refused attempt sent nothing.
  EXPECT_EQ(harness->adapter->Codes().front(), CMD_DEBUG_START) << "nothing went out before";
  harness->PauseAndDrain();
}

TEST_F(DebugSessionTest, ASupplyOutsideTheRadioButtonsIsStillSent) {
  const auto harness = Open({.IC_type = 0, .parameters_ini = "[BebugParameters]\r\nm_vcc=7\r\n"});
  ASSERT_TRUE(harness->StartRun());
  // The stored supply of 7 is not one of the radio choices the other tests use, yet it goes out
  // unchanged in byte 2.
  EXPECT_EQ(harness->adapter->Last(CMD_DEBUG_POWER)[2], 7);
  harness->PauseAndDrain();
}

// The handshake goes on only while the run starts: an answer that arrives
// after a Pause or Stop must not set the adapter streaming again.
TEST_F(DebugSessionTest, LateHandshakeAnswersAfterPauseAndStopAreLeftAlone) {
  const auto harness = Open({.IC_type = 3});
  auto& page = *harness->page;
  // All three buttons act before any pump, so the START answer arrives only after Pause and Stop.
  page.StartOrStop();  // 0xB0 is on its way
  page.PauseOrContinue();
  page.StartOrStop();
  harness->PumpUntilQuiet();
  // The late answer draws no further handshake command: the adapter gets only what the buttons
  // sent.
  EXPECT_EQ(harness->adapter->Codes(3), (std::vector<std::uint8_t>{CMD_DEBUG_START, CMD_DEBUG_PAUSE, CMD_DEBUG_STOP}));
  EXPECT_EQ(page.run_state(), RunState::kIdle);
}

// The file holds the frames the simulator sent, in order: one record each
// until the Pause, differ with its family's sign, key flags for 3..9 only.
TEST_F(DebugSessionTest, SavedDataHoldsTheFramesSentInTheFamilysColumns) {
  struct Case {
    int IC_type;
    int channels;
    const char* what;
  };
  for (const Case& c : {
           // In these cases the CSV columns depend on IC_type: key flags are written for 5 but not
           // for 1 or 12, and 12 stores differ as baseline − raw.
           Case{1, 4, "family A: no key flags"},
           Case{5, 6, "family B: key-flag column"},
           Case{12, 5, "family C: baseline − raw, flags kept but not written"},
       }) {
    SCOPED_TRACE(c.what);
    const auto harness = Open({.IC_type = c.IC_type, .channels = c.channels});
    auto& page = *harness->page;
    page.SetSaveData(true);
    ASSERT_TRUE(harness->StartRun());
    ASSERT_TRUE(harness->WaitForRecords(45));
    // No drain here: the file is written at the Pause, so the record count read right after it
    // matches the file.
    page.PauseOrContinue();
    const std::size_t records = page.records().size();
    ASSERT_TRUE(page.last_saved().has_value());
    // The name comes from the harness's fixed clock.
    EXPECT_EQ(page.last_saved()->filename(), "2018-5-3-14-7-9-SaveData.csv");
    auto sent = test_support::SentFrames(harness->adapter->delivered(), c.IC_type, c.channels);
    // The simulator may have sent frames that were never recorded before the Pause, so the list is
    // cut to the record count.
    ASSERT_GE(sent.size(), records);
    sent.resize(records);
    EXPECT_EQ(test_support::ReadFile(*page.last_saved()), ExpectedCsv(sent, c.IC_type, c.channels));
    // Frames still in flight are drained before the harness goes away.
    harness->PumpUntilQuiet();
  }
}

TEST_F(DebugSessionTest, EveryPauseWritesTheWholeRunSoFar) {
  const auto harness = Open({.IC_type = 5, .channels = 6});
  auto& page = *harness->page;
  page.SetSaveData(true);
  ASSERT_TRUE(harness->StartRun());
  ASSERT_TRUE(harness->WaitForRecords(20));
  harness->PauseAndDrain();
  // The path is copied because the next Pause replaces last_saved.
  const auto first = *page.last_saved();
  page.PauseOrContinue();
  ASSERT_TRUE(harness->WaitForRecords(page.records().size() + 10));
  // Moving the harness clock forward 61 s gives the second file a name of its own, so the first
  // file is not overwritten.
  harness->now += std::chrono::seconds(61);
  harness->PauseAndDrain();
  const auto second = *page.last_saved();
  EXPECT_EQ(second.filename(), "2018-5-3-14-8-10-SaveData.csv");
  const std::string earlier = test_support::ReadFile(first);
  const std::string later = test_support::ReadFile(second);
  // The second Pause writes every record of the run, so the first file's contents are its prefix.
  EXPECT_EQ(later.substr(0, earlier.size()), earlier) << "the second file holds the first file's records too";
  EXPECT_GT(later.size(), earlier.size());
  EXPECT_TRUE(std::filesystem::exists(first));
}

// Stop sets the page's channel count to 0 and keeps the records; a failed
// start that pauses afterwards writes them whole, not as empty lines.
TEST_F(DebugSessionTest, RecordsOfAStoppedRunAreSavedWithTheirOwnChannelCount) {
  const auto harness = Open({.IC_type = 1, .channels = 3});
  auto& page = *harness->page;
  ASSERT_TRUE(harness->StartRun());
  ASSERT_TRUE(harness->WaitForRecords(2));
  harness->PauseAndDrain();
  // Stop after a Pause sets the page's channel count to 0 but leaves the records in place.
  page.StartOrStop();
  const std::size_t kept = page.records().size();

  // The simulated chip was fixed when the harness was built, so only the page's IC_type changes
  // here.
  harness->state.IC_type = 4;  // the serial chip behind the adapter has no IIC link
  page.SetSaveData(true);
  // The failed start pauses, and that Pause saves the records kept from the stopped run.
  ASSERT_TRUE(harness->StartRun());
  ASSERT_EQ(harness->view.boxes, std::vector<std::string>{std::string(texts::kIicLinkFailed)});
  ASSERT_TRUE(page.last_saved().has_value());
  const std::string csv = test_support::ReadFile(*page.last_saved());
  // The header is laid out for the records' three channels, not for the page's count of 0.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")), ",Baseline,,,,Rawdata,,,,Differ,,,KeyFlagSN");
  // Two line endings come before the records, then one per kept record.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<std::ptrdiff_t>(kept + 2));
  // Record 0's row carries its three baselines, so it is not written as an empty line.
  EXPECT_NE(csv.find("\r\n0,2000,2010,2020,,"), std::string::npos);
}

// Nothing in the link raises DS_TIMEOUT: the page's watchdog does, when the
// adapter owes an answer or a frame and stays silent.
TEST_F(DebugSessionTest, ASilentAdapterTimesTheRunOut) {
  RunSetup setup{.IC_type = 9};
  // Dropping the second report's answer leaves the power command unanswered, so the handshake
  // stalls.
  setup.faults.drop_answer_to = 2;  // 0xB0 is the host's first report, 0xB1 its second
  const auto harness = Open(setup);
  auto& page = *harness->page;
  page.StartOrStop();
  harness->PumpUntilQuiet();
  // With no answer, the page stays in Starting while its 3000 ms watchdog runs.
  EXPECT_EQ(page.run_state(), RunState::kStarting);
  ASSERT_EQ(harness->view.timers.count(DebugTimer::kWatchdog), 1U);
  EXPECT_EQ(harness->view.timers.at(DebugTimer::kWatchdog), std::chrono::milliseconds(3000));

  // The test fires the watchdog by hand, standing in for the 3 s of silence.
  page.OnTimer(DebugTimer::kWatchdog);
  EXPECT_EQ(harness->view.boxes, std::vector<std::string>{std::string(texts::kTimeout)});
  EXPECT_EQ(page.failure(), RunFailure::kTimedOut);
  EXPECT_EQ(page.run_state(), RunState::kIdle);
  EXPECT_FALSE(page.running());
  EXPECT_EQ(page.controls().start_text, texts::kStart);
  EXPECT_TRUE(page.controls().start_enabled);
  EXPECT_FALSE(page.controls().pause_enabled);
  // After a time-out the page is idle, but the limit and modify edits stay disabled.
  EXPECT_FALSE(page.controls().y_limits_enabled) << "only Start and Stop give the edits back";
  EXPECT_FALSE(page.controls().modify_enabled);
  // Only the two handshake commands went out; a time-out sends neither Pause nor Stop.
  EXPECT_EQ(harness->adapter->Codes(2), (std::vector<std::uint8_t>{CMD_DEBUG_START, CMD_DEBUG_POWER})) << "no command";
}

// Damaged frames keep no run going: once the watchdog's time passes without
// a good one, the run ends (Pause, then Stop) and the page keeps showing
// "帧错"; the adapter still answers, so no time-out is claimed.
TEST_F(DebugSessionTest, FramesThatKeepFailingEndTheRun) {
  RunSetup setup{.IC_type = 5, .channels = 2};
  // Every frame the simulator sends fails parity, so none is good.
  setup.faults.bad_parity = true;
  const auto harness = Open(setup);
  auto& page = *harness->page;
  ASSERT_TRUE(harness->StartRun());
  // Pumps until the page has shown the frame-error status at least once.
  ASSERT_TRUE(harness->PumpUntil([&] { return page.controls().status_text == texts::kFrameError; }));
  // The watchdog firing while frames keep failing marks kFrameErrors and pauses the run; the
  // stop-after-pause timer then stops it.
  page.OnTimer(DebugTimer::kWatchdog);
  EXPECT_EQ(page.failure(), RunFailure::kFrameErrors);
  EXPECT_EQ(page.run_state(), RunState::kPaused);
  page.OnTimer(DebugTimer::kStopAfterPause);
  EXPECT_EQ(page.run_state(), RunState::kIdle);
  EXPECT_EQ(page.controls().status_text, texts::kFrameError);
  EXPECT_EQ(page.controls().lamp, Lamp::kFrameError);
  // No message box: the adapter kept answering, so the page claims no time-out.
  EXPECT_TRUE(harness->view.boxes.empty());
  // Pause and Stop do go out here, after the normal handshake and resume.
  EXPECT_EQ(harness->adapter->Codes(6), (std::vector<std::uint8_t>{CMD_DEBUG_START, CMD_DEBUG_POWER, CMD_DEBUG_COMM,
                                                                   CMD_DEBUG_RESUME, CMD_DEBUG_PAUSE, CMD_DEBUG_STOP}));
}

// A run the adapter abandons saves what it recorded, as a Pause would: no
// Pause comes to do it.
TEST_F(DebugSessionTest, ATimedOutRunSavesItsRecords) {
  const auto harness = Open({.IC_type = 2, .channels = 1});
  auto& page = *harness->page;
  page.SetSaveData(true);
  ASSERT_TRUE(harness->StartRun());
  ASSERT_TRUE(harness->WaitForRecords(3));
  // The watchdog firing while frames stream ends the run as a time-out and saves the three or more
  // records, with no Pause needed.
  page.OnTimer(DebugTimer::kWatchdog);
  EXPECT_EQ(page.failure(), RunFailure::kTimedOut);
  ASSERT_TRUE(page.last_saved());
  const std::string saved = test_support::ReadFile(*page.last_saved());
  // The file holds two header lines and at least one line for each of the three records.
  EXPECT_GE(std::count(saved.begin(), saved.end(), '\n'), 2 + 3);
}

TEST_F(DebugSessionTest, EveryFrameRestartsTheWatchdogWhileTheRunStreams) {
  const auto harness = Open({.IC_type = 2, .channels = 1});
  auto& page = *harness->page;
  ASSERT_TRUE(harness->StartRun());
  ASSERT_TRUE(harness->WaitForRecords(1));
  // The watchdog entry is removed so the test can see whether the next frame starts it again.
  harness->view.timers.erase(DebugTimer::kWatchdog);
  ASSERT_TRUE(harness->WaitForRecords(2));
  EXPECT_TRUE(harness->view.Runs(DebugTimer::kWatchdog));
  // Pause stops the watchdog at once, and the frames drained after it do not restart it.
  page.PauseOrContinue();
  EXPECT_FALSE(harness->view.Runs(DebugTimer::kWatchdog));
  harness->PumpUntilQuiet();
  EXPECT_FALSE(harness->view.Runs(DebugTimer::kWatchdog)) << "frames still on their way after a Pause owe nothing";
}

TEST_F(DebugSessionTest, ParameterDownloadSendsTheSetSavesItAndStartsARun) {
  const auto harness = Open({.IC_type = 7, .channels = 2});
  auto& page = *harness->page;
  // Sets CTK values that the test then finds in both the outgoing command and Parameters.ini.
  harness->ctk.CTK_Rb = 3;
  harness->ctk.Set_SNopen = 0x0000FFFF;
  harness->ctk.CTK_THRESHOLD[26] = 90;
  // An empty return here means the download was sent; editing is disabled and the result picture
  // stays hidden until the answer comes.
  EXPECT_EQ(page.ModifyCtkParameters(), "");
  EXPECT_FALSE(page.controls().modify_enabled);
  EXPECT_EQ(page.controls().ctk_picture, CtkPicture::kHidden);
  // Pumps until the target's answer sets the result picture, which must then be OK.
  ASSERT_TRUE(harness->PumpUntil([&] { return page.controls().ctk_picture != CtkPicture::kHidden; }));
  EXPECT_EQ(page.controls().ctk_picture, CtkPicture::kOk);

  // The chip, CTK_Rb, Set_SNopen big-endian and threshold 26, where the command carries them.
  const Report sent = harness->adapter->Last(CMD_DEBUG_PARAMS);
  // Byte 2 is the chip, byte 37 is CTK_Rb, bytes 49..52 are Set_SNopen high byte first, and
  // thresholds start at byte 3, so threshold 26 is byte 29.
  EXPECT_EQ(sent[2], 7);
  EXPECT_EQ(sent[37], 3);
  EXPECT_EQ(std::vector<int>(sent.begin() + 49, sent.begin() + 53), (std::vector<int>{0x00, 0x00, 0xFF, 0xFF}));
  EXPECT_EQ(sent[3 + 26], 90);
  // The same values are saved under CTKParameters.
  EXPECT_EQ(harness->parameters.ReadInt("CTKParameters", "CTK_Rb", -1), 3);
  EXPECT_EQ(harness->parameters.ReadInt("CTKParameters", "Set_SNopen", -1), 0xFFFF);
  EXPECT_EQ(harness->parameters.ReadInt("CTKParameters", "CTK_THRESHOLD[26]", -1), 90);

  // An accepted download moves the page straight into Starting, so a run follows with no Start
  // click.
  EXPECT_EQ(page.run_state(), RunState::kStarting) << "a download the target took starts a run";
  ASSERT_TRUE(harness->PumpUntil([&] { return page.run_state() == RunState::kStreaming; }));
  harness->PauseAndDrain();
  page.StartOrStop();
  EXPECT_TRUE(page.controls().modify_enabled) << "Stop gives \"修改\" back";
}

TEST_F(DebugSessionTest, ARefusedDownloadShowsNgAndStartsNothing) {
  const auto harness = Open({.IC_type = 4});
  auto& page = *harness->page;
  // Nothing is pumped, so the simulator's own answer never reaches the page; the test hands in a
  // PARAMS answer it built itself.
  page.ModifyCtkParameters();
  Report refused{};
  refused[1] = CMD_DEBUG_PARAMS;
  // The page takes this answer as a refusal: NG picture, no run, no watchdog.
  refused[2] = 0x55;
  page.HandleStatus({DS_PARAMS, refused, std::nullopt});
  EXPECT_EQ(page.controls().ctk_picture, CtkPicture::kNg);
  EXPECT_EQ(page.run_state(), RunState::kIdle);
  // Editing stays off after a refusal; the download test shows that Stop is what turns it back on.
  EXPECT_FALSE(page.controls().modify_enabled);
  EXPECT_FALSE(harness->view.Runs(DebugTimer::kWatchdog));
}

TEST_F(DebugSessionTest, SaveSettingsWritesTheDisplaySettings) {
  const auto harness = Open({.IC_type = 0});
  auto& page = *harness->page;
  page.SetYLimits(GraphKind::kRawdata, {100, 900});
  page.SetSupply(2);
  page.SetDataKind(kDifferData);
  // An empty return means the settings were written.
  EXPECT_EQ(page.SaveSettings(), "");
  DisplaySettings expected;
  expected.rawdata_min = 100;
  expected.rawdata_max = 900;
  expected.supply = 2;
  expected.data_kind = kDifferData;
  // Only the three changed settings differ from the defaults; the Differ data kind is saved as
  // well.
  EXPECT_EQ(ReadDisplaySettings(harness->parameters), expected);
}

}  // namespace
}  // namespace debugger_test
