// A recording played back on a clock the test turns: the pace at each
// speed, stepping, moving the position, and the end; and the records it
// hands out feed the statistics exactly as the recorded run did.
#include "workstation/touch/replay.h"

#include <gtest/gtest.h>

#include "workstation/touch/touch_statistics.h"

namespace workstation::touch {
namespace {

using std::chrono::milliseconds;

// Every range that reaches the end of the recording is checked against this count, so the
// recording holds exactly this many frames.
constexpr std::size_t kFrames = 40;

// Record k carries k in channel 0's differ, so a frame shows which it is.
Recording Numbered() {
  Recording recording;
  // The third test compares the replayed figures with a live count taken with
  // TouchedBy::kKeyFlags, so both counts must read touches from the same source.
  recording.key_flags = true;
  // Two channels, matching the 2 that both TouchStatistics objects in the third test are built
  // with.
  recording.records.Clear(2);
  for (std::size_t k = 0; k < kFrames; ++k) {
    debugger::FrameRecord record;
    record.baseline = {1000, 2000};
    record.differ[0] = static_cast<int>(k);
    // Channel 1 is touched at 80 whenever k % 10 is 0, 1 or 2, and otherwise carries noise of -1,
    // 0 or 1; its key flag is bit 1 (2U). Touches therefore start at frames 0, 10, 20 and 30.
    record.differ[1] = k % 10 < 3 ? 80 : static_cast<int>(k % 3) - 1;
    record.key_flags = k % 10 < 3 ? 2U : 0U;
    recording.records.Append(record);
  }
  return recording;
}

TEST(Replay, PlaysAtItsPaceAndSpeed) {
  Replay replay(Numbered(), "2018-5-3-14-7-9-SaveData.csv");  // 100 frames a second at x1
  EXPECT_EQ(replay.name(), "2018-5-3-14-7-9-SaveData.csv");
  // While paused, Advance returns an empty range at the current position.
  EXPECT_EQ(replay.Advance(milliseconds(50)), (FrameRange{0, 0})) << "paused until played";
  replay.Play();
  // 25 ms at 100 frames a second is 2.5 frames, so two frames are due. Together with the 5 ms
  // below, the kept half makes one more.
  EXPECT_EQ(replay.Advance(milliseconds(25)), (FrameRange{0, 2}));
  EXPECT_EQ(replay.Advance(milliseconds(5)), (FrameRange{2, 3})) << "the half frame left over is kept";
  replay.SetSpeed(4);
  // At x4, 10 ms gives 1 frame × 4 = 4 frames.
  EXPECT_EQ(replay.Advance(milliseconds(10)), (FrameRange{3, 7}));
  replay.SetSpeed(0.25);
  // At x0.25, 30 ms is 0.75 of a frame, so none is due. The next 10 ms adds 0.25 and completes
  // frame 7.
  EXPECT_EQ(replay.Advance(milliseconds(30)), (FrameRange{7, 7}));
  EXPECT_EQ(replay.Advance(milliseconds(10)), (FrameRange{7, 8}));
  // Speeds outside the range are clamped to the nearest bound, so 100 becomes the upper bound 8
  // and 0.01 becomes the lower bound 0.25.
  replay.SetSpeed(100);
  EXPECT_EQ(replay.speed(), 8);
  replay.SetSpeed(0.01);
  EXPECT_EQ(replay.speed(), 0.25);
  replay.Pause();
  EXPECT_EQ(replay.Advance(milliseconds(1000)), (FrameRange{8, 8}));
  EXPECT_EQ(replay.position(), 8U);
}

TEST(Replay, StepsSeeksAndStopsAtTheEnd) {
  Replay replay(Numbered(), "run.csv");
  replay.Play();
  // Step hands out exactly one frame, even while the replay is playing.
  EXPECT_EQ(replay.Step(), (FrameRange{0, 1}));
  EXPECT_FALSE(replay.playing()) << "a step pauses";
  replay.Seek(30);
  EXPECT_EQ(replay.Step(), (FrameRange{30, 31}));
  replay.Play();
  // Sixty seconds would be 6000 frames, but the range stops at the recording's end.
  EXPECT_EQ(replay.Advance(std::chrono::seconds(60)), (FrameRange{31, kFrames})) << "no frame past the end";
  EXPECT_TRUE(replay.at_end());
  EXPECT_FALSE(replay.playing()) << "the end pauses";
  replay.Play();
  EXPECT_FALSE(replay.playing()) << "nothing left to play";
  EXPECT_EQ(replay.Step(), (FrameRange{kFrames, kFrames}));
  // A seek past the end is clamped to the frame count.
  replay.Seek(1000);
  EXPECT_EQ(replay.position(), kFrames);
  replay.Seek(0);
  replay.Play();
  // After the seek, 20 ms gives exactly two frames.
  EXPECT_EQ(replay.Advance(milliseconds(20)), (FrameRange{0, 2})) << "a seek leaves no fraction owed";
}

TEST(Replay, ReplayedFramesGiveTheFiguresOfTheRecordedRun) {
  const Recording recorded = Numbered();
  TouchSettings settings;
  // The live window is 25 frames, so both reports cover frames 15 to 39 only.
  settings.window_frames = 25;
  const int channels[] = {1};
  TouchStatistics live(2, TouchedBy::kKeyFlags, settings.window_frames, std::nullopt);
  // The live count receives all 40 frames in one call. The replayed count must reach the same
  // figures one frame at a time.
  live.PushRange(recorded.records, 0, kFrames);

  Replay replay(Numbered(), "run.csv");
  TouchStatistics replayed(2, replay.recording().touched_by(), settings.window_frames, std::nullopt);
  // At x2, each 7 ms step is 1.4 frames, so the ranges alternate between one and two frames and
  // leave fractions owed across steps.
  replay.SetSpeed(2);
  replay.Play();
  while (!replay.at_end()) {
    const FrameRange due = replay.Advance(milliseconds(7));
    for (std::size_t k = due.begin; k < due.end; ++k) {
      ASSERT_EQ(replay.records()[k].differ[0], static_cast<int>(k)) << "in order, none twice";
      replayed.Push(replay.records()[k]);
    }
  }
  EXPECT_EQ(replayed.Report(channels, settings.limits), live.Report(channels, settings.limits));
  EXPECT_EQ(replayed.Report(channels, settings.limits).channels[0].touches, 2U)
      << "frames 15..39: touches at 20 and 30";
}

}  // namespace
}  // namespace workstation::touch
