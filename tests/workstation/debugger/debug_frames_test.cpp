// Frames on the debug page: what a record keeps, what the graphs and tables
// show, and which frames leave no trace. The run streams from the simulated
// adapter; frames the simulator cannot make (values above 60000, baselines
// of 0) are handed to the page as the link hands over any frame.
#include <gtest/gtest.h>

#include "tests/workstation/debugger/debug_harness.h"

namespace debugger_test {
namespace {

using enum workstation::link::DebugStatusCode;

// Each test gets a harness of its own, so simulator, temp directory and page never carry over from
// one test to the next.
class DebugFramesTest : public ::testing::Test {
 protected:
  // A paused run of `channels` channels whose streamed frames have all arrived.
  std::unique_ptr<DebugHarness> PausedRun(int IC_type, int channels) {
    // The harness connects over TCP, and since RunSetup.chip is left at -1 the simulated chip is
    // the same as the IC_type the page debugs.
    auto harness = std::make_unique<DebugHarness>(RunSetup{.IC_type = IC_type, .channels = channels, .via = Via::kTcp});
    EXPECT_TRUE(harness->StartRun());
    // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; a failed
    // start still shows up as a test failure.
    EXPECT_TRUE(harness->WaitForRecords(1));
    // PauseAndDrain pumps until 200 ms pass with no status, so frames already in flight are
    // recorded first and the frame a test shows next becomes the last record.
    harness->PauseAndDrain();
    return harness;
  }
};

TEST_F(DebugFramesTest, RawValuesAbove60000AreZeroedInTheRecordOnceSettledButStillShown) {
  const auto harness = PausedRun(4, 2);
  auto& page = *harness->page;
  // MakeFrame writes each value high byte first in two bytes, so 60001 still fits (the limit is
  // 65535) and reaches the page unchanged.
  const TouchFrame glitch = MakeFrame({60001, 60000}, {2000, 2000});

  harness->ShowFrame(glitch);
  // The record is the last one because the run was drained before this frame was shown.
  EXPECT_EQ(page.records()[page.records().size() - 1].raw[0], 60001) << "before the 15 s the record keeps it";

  // The settling timer has been running since Start; firing it here by hand puts the page in its
  // settled mode, where the zeroing applies.
  ASSERT_TRUE(harness->view.Runs(DebugTimer::kSettling));
  page.OnTimer(DebugTimer::kSettling);
  EXPECT_EQ(page.settling(), SettlingMark::kSettled);
  harness->ShowFrame(glitch);
  const FrameRecord& kept = page.records()[page.records().size() - 1];
  // Once settled, a raw value above 60000 zeroes the record's raw, baseline and differ for that
  // channel only.
  EXPECT_EQ(kept.raw[0], 0);
  EXPECT_EQ(kept.baseline[0], 0);
  EXPECT_EQ(kept.differ[0], 0);
  // The limit is strict: 60000 is not above 60000, so channel 1 keeps its value.
  EXPECT_EQ(kept.raw[1], 60000) << "exactly 60000 stays";
  // Only the stored record is zeroed; the parameters table, the raw graph history and the data
  // table row all still show 60001.
  EXPECT_EQ(page.parameters_table().values.raw[0], 60001) << "the table shows what came";
  EXPECT_EQ(page.graph(GraphKind::kRawdata).HistoryAt(0, 0), 60001) << "the newest value before any paint";
  EXPECT_EQ(page.data_table().rows().back().values[0], 60001);

  // The run is paused, so StartOrStop acts as Stop here; the next run has to wait out the settling
  // time again.
  page.StartOrStop();
  EXPECT_EQ(page.settling(), SettlingMark::kSettling) << "Stop starts the settling over";
}

TEST_F(DebugFramesTest, AFrameWhoseBaselinesAreAllZeroIsDroppedButLightsTheLamp) {
  const auto harness = PausedRun(11, 3);
  auto& page = *harness->page;
  // A frame-error status first turns the lamp red, so the test can see the dropped frame switch it
  // back.
  page.HandleStatus({DS_FRAME_BAD, {}, std::nullopt});
  EXPECT_EQ(page.controls().status_text, texts::kFrameError);
  EXPECT_EQ(page.controls().lamp, Lamp::kFrameError);

  // Snapshots of every place a frame could show up, compared after the frame whose baselines are
  // all 0.
  const std::size_t records = page.records().size();
  const auto rows = page.data_table().rows().size();
  const FrameRecord table = page.parameters_table().values;
  const int shown = harness->view.frames_shown;
  const std::int32_t newest = page.graph(GraphKind::kBaseline).HistoryAt(0, 0);
  harness->ShowFrame(MakeFrame({2100, 2200, 2300}, {0, 0, 0}, 0x7));

  EXPECT_EQ(page.controls().status_text, texts::kFramesGood);
  EXPECT_EQ(page.controls().lamp, Lamp::kFrameReceived);
  // The frame is dropped: there is no record, table row, table value, graph point or view repaint,
  // even though the lamp and status text changed.
  EXPECT_EQ(page.records().size(), records);
  EXPECT_EQ(page.data_table().rows().size(), rows);
  EXPECT_EQ(page.parameters_table().values, table);
  EXPECT_EQ(page.graph(GraphKind::kBaseline).HistoryAt(0, 0), newest);
  EXPECT_EQ(harness->view.frames_shown, shown);

  // Only channel 1 has a baseline of 1, and that alone is enough for the page to keep the frame.
  harness->ShowFrame(MakeFrame({2100, 2200, 2300}, {0, 1, 0}, 0x7));
  EXPECT_EQ(page.records().size(), records + 1) << "one baseline above 0 is enough";
}

TEST_F(DebugFramesTest, KeyLampsAndTheParametersTableShowTheLatestFrame) {
  struct Case {
    int IC_type;
    std::uint32_t lamps;
    std::uint32_t recorded_flags;
  };
  // In these cases IC_type 1 shows no key lamps and records no flags, while 3 and 10 both show and
  // record the 0x5 that was sent.
  for (const Case& c : {Case{1, 0, 0}, Case{3, 0x5, 0x5}, Case{10, 0x5, 0x5}}) {
    SCOPED_TRACE(c.IC_type);
    const auto harness = PausedRun(c.IC_type, 3);
    auto& page = *harness->page;
    // For channel 1, differ is raw − baseline = 1900 − 2000 = −100 when IC_type is 7 or below, and
    // baseline − raw = 100 otherwise, so IC_type 10 gets +100.
    harness->ShowFrame(MakeFrame({2500, 1900, 2000}, {2000, 2000, 2000}, 0x5));
    EXPECT_EQ(page.parameters_table().key_lamps, c.lamps);
    EXPECT_EQ(page.records()[page.records().size() - 1].key_flags, c.recorded_flags);
    EXPECT_EQ(page.parameters_table().values.baseline[1], 2000);
    EXPECT_EQ(page.parameters_table().values.raw[0], 2500);
    EXPECT_EQ(page.parameters_table().values.differ[1], c.IC_type <= 7 ? -100 : 100);
    const auto cell = [&](ParametersRow row, int channel) {
      return ParametersCellText(page.parameters_table(), row, channel);
    };
    EXPECT_EQ(cell(ParametersRow::kChannel, 2), "2");
    EXPECT_EQ(cell(ParametersRow::kBaseline, 1), "2000");
    EXPECT_EQ(cell(ParametersRow::kRawdata, 0), "2500");
    EXPECT_EQ(cell(ParametersRow::kDiffer, 1), c.IC_type <= 7 ? "-100" : "100");
    // The key-flag and colour rows are drawn as pictures, so their cell text is empty.
    EXPECT_EQ(cell(ParametersRow::kKeyFlag, 0), "") << "a picture, no text";
    EXPECT_EQ(cell(ParametersRow::kColour, 0), "");
  }
}

TEST(ParametersTable, ShowsOnlyChannelNumbersUntilAFrameCame) {
  ParametersTable table;
  // The stored value is stale. Rebuild keeps it, but hides it until a frame arrives.
  table.values.baseline[0] = 2000;  // left from an earlier run
  table.Rebuild(3);
  EXPECT_EQ(ParametersCellText(table, ParametersRow::kChannel, 2), "2");
  // Before any frame, only the channel row has text; the three data rows stay empty.
  for (const auto row : {ParametersRow::kBaseline, ParametersRow::kRawdata, ParametersRow::kDiffer}) {
    EXPECT_EQ(ParametersCellText(table, row, 0), "");
  }
}

TEST_F(DebugFramesTest, The502ndFrameStartsTheDataTableAfresh) {
  // PausedRun is not used because the run has to keep streaming until more than 501 records exist.
  const auto harness = std::make_unique<DebugHarness>(RunSetup{.IC_type = 8, .channels = 2, .via = Via::kTcp});
  auto& page = *harness->page;
  ASSERT_TRUE(harness->StartRun());
  // The first 501 records fill the data table with one row each.
  ASSERT_TRUE(harness->WaitForRecords(501));
  EXPECT_EQ(page.data_table().rows().size(), 501U);
  const int filled = page.data_table().generation();
  // The 502nd record empties the table and becomes its only row.
  ASSERT_TRUE(harness->WaitForRecords(502));
  ASSERT_EQ(page.data_table().rows().size(), 1U);
  EXPECT_EQ(page.data_table().generation(), filled + 1) << "a view of the old rows must show the table anew";
  // Index 501 is the 502nd record. With no SetDataKind call, the row holds its raw values.
  EXPECT_EQ(page.data_table().rows()[0].values, page.records()[501].raw) << "the data kind is Rawdata by default";
  ASSERT_TRUE(harness->WaitForRecords(503));
  EXPECT_EQ(page.data_table().rows().size(), 2U);
  // Pausing stops the stream before the harness is torn down.
  harness->PauseAndDrain();
}

TEST_F(DebugFramesTest, RowsKeepTheDataKindTheyWereWrittenWith) {
  const auto harness = PausedRun(2, 2);
  auto& page = *harness->page;
  const std::size_t before = page.data_table().rows().size();
  // Written with the default Rawdata kind: 1950 and 2100.
  harness->ShowFrame(MakeFrame({1950, 2100}, {2000, 2000}));
  // From here on rows hold differ. IC_type 2 takes raw − baseline, giving 1950−2000 = −50 and
  // 2100−2000 = 100.
  page.SetDataKind(kDifferData);
  harness->ShowFrame(MakeFrame({1950, 2100}, {2000, 2000}));
  // Baseline rows hold 2000 for both channels.
  page.SetDataKind(kBaselineData);
  harness->ShowFrame(MakeFrame({1950, 2100}, {2000, 2000}));
  const auto& rows = page.data_table().rows();
  ASSERT_EQ(rows.size(), before + 3);
  // Rows already written keep their kind: changing the kind later does not rewrite the row that
  // holds 1950.
  EXPECT_EQ(CellText(rows[before], 0), "1950");
  EXPECT_EQ(CellText(rows[before + 1], 0), "-50");
  EXPECT_EQ(CellText(rows[before + 1], 1), "100");
  EXPECT_EQ(CellText(rows[before + 2], 1), "2000");
}

TEST_F(DebugFramesTest, ChannelSelectionReachesAllThreeGraphs) {
  const auto harness = PausedRun(5, 4);
  auto& page = *harness->page;
  // A channel counts as shown only if all three graphs show it.
  const auto shown_in_graphs = [&](int channel) {
    return page.graph(GraphKind::kBaseline).shown(channel) && page.graph(GraphKind::kRawdata).shown(channel) &&
           page.graph(GraphKind::kDiffer).shown(channel);
  };
  page.OnHeaderClicked(2, kBoxEmpty);
  EXPECT_FALSE(page.shown(2));
  EXPECT_FALSE(shown_in_graphs(2));
  // Header state 3 is neither box, so the channel stays hidden as kBoxEmpty left it.
  page.OnHeaderClicked(2, 3);  // a state other than the two boxes leaves the flag
  EXPECT_FALSE(page.shown(2));
  page.OnHeaderClicked(2, kBoxTicked);
  EXPECT_TRUE(shown_in_graphs(2));

  // Clicks on the headers, as the table reports them: column c is channel c − 1.
  page.ClickHeader(3);
  // Table column 3 is channel 2; the click flips its ticked box to empty and hides the channel
  // from the graphs.
  EXPECT_EQ(page.parameters_table().header_state[2], kBoxEmpty);
  EXPECT_FALSE(shown_in_graphs(2));
  page.ClickHeader(3);
  EXPECT_EQ(page.parameters_table().header_state[2], kBoxTicked);
  EXPECT_TRUE(shown_in_graphs(2));
  // Channel 1's header gets state 3, and a click on column 2 (channel 1) leaves that state alone.
  page.OnHeaderClicked(1, 3);
  page.ClickHeader(2);
  EXPECT_EQ(page.parameters_table().header_state[1], 3) << "an image other than the two boxes stays";
  // Column 0 is not a channel, and column 5 would be channel 4, past the run's four channels;
  // neither click changes any channel.
  page.ClickHeader(0);
  page.ClickHeader(5);  // the run has four channel columns
  EXPECT_TRUE(shown_in_graphs(0));
  EXPECT_TRUE(shown_in_graphs(3));

  // All four channels were shown, so the first toggle hides them all and the button then offers
  // "select all".
  page.ToggleAllChannels();
  EXPECT_EQ(page.controls().select_text, texts::kSelectAll);
  for (int channel = 0; channel < 4; ++channel) {
    EXPECT_FALSE(shown_in_graphs(channel)) << channel;
    EXPECT_EQ(page.parameters_table().header_state[static_cast<std::size_t>(channel)], kBoxEmpty) << channel;
  }
  page.ToggleAllChannels();
  EXPECT_EQ(page.controls().select_text, texts::kSelectNone);
  for (int channel = 0; channel < 4; ++channel) EXPECT_TRUE(shown_in_graphs(channel)) << channel;
  // Even after showing all, channel 4 stays hidden, because it lies beyond the table's channel
  // columns.
  EXPECT_FALSE(shown_in_graphs(4)) << "only the table's channel columns";
}

TEST_F(DebugFramesTest, ANewRunClearsTheOldRunsHistoriesAndRecords) {
  const auto harness = PausedRun(0, 2);
  auto& page = *harness->page;
  // The differ graph holds 100 points per channel, so point 99 can be checked.
  page.graph(GraphKind::kDiffer).SetPointCount(100);
  harness->ShowFrame(MakeFrame({2300, 2300}, {2000, 2000}));
  // Channel 1 differ: 2300 − 2000 = 300.
  EXPECT_EQ(page.graph(GraphKind::kDiffer).HistoryAt(1, 99), 300);
  // Stop ends the paused run; StartRun then starts a new one on the same page.
  page.StartOrStop();
  ASSERT_TRUE(harness->StartRun());
  // The new run resets the histories to 0 and empties both the records and the data table.
  EXPECT_EQ(page.graph(GraphKind::kDiffer).HistoryAt(1, 99), 0);
  EXPECT_TRUE(page.records().empty()) << "the old run's records are gone";
  EXPECT_TRUE(page.data_table().rows().empty());
  harness->PauseAndDrain();
}

}  // namespace
}  // namespace debugger_test
