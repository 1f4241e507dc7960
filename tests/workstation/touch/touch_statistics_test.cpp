// The touch figures of small hand-made series, every answer worked out by
// hand from the definitions; a long random stream through a sliding window
// against a plain recount of the window; and how verdicts combine.
#include "workstation/touch/touch_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <random>
#include <vector>

namespace workstation::touch {
namespace {

using std::nullopt;
using std::sqrt;

// One frame of the channel under test.
struct Frame {
  int differ;
  // Key flags mark this frame as touched when the rule is TouchedBy::kKeyFlags.
  bool touched = false;  // its key flag
  int baseline = 1000;
};
// A touched frame on the default baseline of 1000.
constexpr Frame T(int differ) { return {differ, true}; }

// The series sits on channel 2 of a 4-channel run whose other channels are
// touched all the time with a differ of their own: a figure that reads the
// wrong channel or the wrong flag bit shows it.
constexpr int kChannels = 4;
constexpr int kChannel = 2;
// Bits 0, 1 and 3 are set for the other channels, leaving bit 2 to the series alone.
constexpr std::uint32_t kOtherFlags = 0b1011;
constexpr int kOtherDiffer = 777;

debugger::FrameRecord RecordOf(const Frame& frame) {
  debugger::FrameRecord record;
  for (int channel = 0; channel < kChannels; ++channel) {
    const auto i = static_cast<std::size_t>(channel);
    record.baseline[i] = channel == kChannel ? frame.baseline : 3000;
    record.differ[i] = channel == kChannel ? frame.differ : kOtherDiffer;
    // raw is kept consistent as baseline plus differ on every channel.
    record.raw[i] = record.baseline[i] + record.differ[i];
  }
  // The series' touch sets only bit kChannel, on top of the flags the other channels always carry.
  record.key_flags = kOtherFlags | (frame.touched ? 1U << kChannel : 0U);
  return record;
}

// The field order matches the brace lists in the cases below.
struct Expected {
  std::size_t touched_frames;
  std::optional<double> baseline;
  std::optional<std::int32_t> noise_pp;
  std::optional<double> noise_rms;
  std::optional<double> signal;
  std::optional<double> snr;
  std::size_t touches;
  std::optional<double> detection_level;
  Verdict verdict;
};

struct Case {
  const char* name;
  TouchedBy touched_by;
  std::vector<Frame> frames;
  Expected expected;
  // A window larger than the series is never given. Zero is replaced by the series length before
  // use.
  std::size_t window = 0;  // 0: the whole series
  std::optional<std::int32_t> detection_level = nullopt;
  TouchLimits limits = {};
};

void ExpectNear(const std::optional<double>& actual, const std::optional<double>& expected, const char* what) {
  // Presence must match first. ASSERT stops here so that an absent value is never dereferenced.
  ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
  if (expected) {
    // The tolerance is relative, 1e-9 of the expected value, but never finer than 1e-9 absolute,
    // so values near zero compare absolutely.
    EXPECT_NEAR(*actual, *expected, 1e-9 * std::max(1.0, std::abs(*expected))) << what;
  }
}

void ExpectFigures(const ChannelFigures& figures, const Expected& expected, std::size_t frames) {
  EXPECT_EQ(figures.channel, kChannel);
  EXPECT_EQ(figures.frames, frames);
  EXPECT_EQ(figures.touched_frames, expected.touched_frames);
  ExpectNear(figures.baseline, expected.baseline, "baseline");
  EXPECT_EQ(figures.noise_pp, expected.noise_pp);
  ExpectNear(figures.noise_rms, expected.noise_rms, "noise RMS");
  ExpectNear(figures.signal, expected.signal, "signal");
  ExpectNear(figures.snr, expected.snr, "SNR");
  EXPECT_EQ(figures.touches, expected.touches);
  ExpectNear(figures.detection_level, expected.detection_level, "detection level");
  EXPECT_EQ(figures.verdict, expected.verdict);
}

// Ramp builds untouched frames whose baseline rises by step per frame: 1000, 1010, 1020 and so on
// for step 10.
std::vector<Frame> Ramp(std::vector<int> differs, int first_baseline, int step) {
  std::vector<Frame> frames;
  for (std::size_t k = 0; k < differs.size(); ++k) {
    frames.push_back({differs[k], false, first_baseline + step * static_cast<int>(k)});
  }
  return frames;
}

TEST(TouchStatistics, HandWorkedSeries) {
  constexpr auto kFlags = TouchedBy::kKeyFlags;
  constexpr auto kLevel = TouchedBy::kDetectionLevel;
  constexpr auto kPass = Verdict::kPass;
  constexpr auto kFail = Verdict::kFail;
  constexpr auto kNone = Verdict::kNone;
  // Untouched differs alternate between 2 and -2, so the mean is 0, the peak-to-peak is 4 and the
  // RMS is 2. The touched 50, 50 gives a signal of 50 and an SNR of 50 / 4 = 12.5, which passes
  // the default minimum of 5.
  auto drifting = Ramp({2, -2, 2, 50, 50, -2, 2, -2}, 1000, 10);
  drifting[3].touched = drifting[4].touched = true;

  // Figures as Recount below defines them. The baseline is the mean over all frames. Noise is
  // taken over untouched frames only: peak-to-peak as max minus min, and RMS about their mean. The
  // signal is |touched mean − untouched mean| and SNR is signal / peak-to-peak. A touch is counted
  // at each untouched-to-touched step inside the window.
  const Case cases[] = {
      {"constant signal: noise 0, so no SNR",
       kFlags,
       {{0}, {0}, {0}, T(100), T(100), {0}, {0}, {0}},
       {2, 1000, 0, 0, 100, nullopt, 1, nullopt, kNone}},
      // Untouched 1 -1 1 -1 9 -1: sum 8, squares 86, over 6 frames.
      {"one spike is noise",
       kFlags,
       {{1}, {-1}, T(40), T(40), {1}, {-1}, {9}, {-1}},
       {2, 1000, 10, sqrt(86.0 / 6 - (8.0 / 6) * (8.0 / 6)), 40 - 8.0 / 6, (40 - 8.0 / 6) / 10, 1, nullopt, kFail}},
      // Baselines 1000, 1010, ... 1070 while differ stays within ±2.
      {"a drifting baseline is no noise", kFlags, drifting, {2, 1035, 4, 2, 50, 12.5, 1, nullopt, kPass}},
      {"a touch that lowers differ still gives a positive signal",
       kFlags,
       {{3}, {-3}, T(-60), T(-60), T(-60), {3}, {-3}, {0}},
       {3, 1000, 6, sqrt(36.0 / 5), 60, 10, 1, nullopt, kPass}},
      {"no touched frame: the noise limit alone judges",
       kFlags,
       {{2}, {-1}, {0}, {1}, {-2}, {0}},
       {0, 1000, 4, sqrt(10.0 / 6), nullopt, nullopt, 0, nullopt, kPass},
       0,
       nullopt,
       {5.0, 5.0}},
      {"no touched frame and noise above its limit",
       kFlags,
       {{2}, {-1}, {0}, {1}, {-2}, {0}},
       {0, 1000, 4, sqrt(10.0 / 6), nullopt, nullopt, 0, nullopt, kFail},
       0,
       nullopt,
       {5.0, 3.0}},
      {"no touched frame and no noise limit: nothing judged",
       kFlags,
       {{2}, {-1}, {0}, {1}, {-2}, {0}},
       {0, 1000, 4, sqrt(10.0 / 6), nullopt, nullopt, 0, nullopt, kNone}},
      {"every frame touched: no noise and no signal",
       kFlags,
       {T(50), T(51)},
       {2, 1000, nullopt, nullopt, nullopt, nullopt, 0, nullopt, kNone}},
      // Largest |differ| 42: level 21, above 4 x RMS of 0 2 -2 1 -1 0 (squares 10 over 6).
      {"detection level: half the largest |differ|",
       kLevel,
       {{0}, {2}, {-2}, {40}, {42}, {38}, {1}, {-1}, {40}, {0}},
       {4, 1000, 4, sqrt(10.0 / 6), 40, 10, 2, 21, kPass}},
      // Half of 3 is 1.5; 4 x RMS of 1 -1 0 is 3.27; 4 x RMS of all eight
      // (sum 3, squares 37) is 8.47, which takes no more values in.
      {"over noise alone the level rises to 4 x RMS and nothing is touched",
       kLevel,
       {{3}, {-3}, {2}, {-2}, {1}, {-1}, {0}, {3}},
       {0, 1000, 6, sqrt(37.0 / 8 - 9.0 / 64), nullopt, nullopt, 0, 4 * sqrt(37.0 / 8 - 9.0 / 64), kNone}},
      // Untouched 0 0 9 0 (sum 9, squares 81); touched 12 11.
      {"a set detection level",
       kLevel,
       {{0}, {12}, {11}, {0}, {9}, {0}},
       {2, 1000, 9, sqrt(81.0 / 4 - 81.0 / 16), 11.5 - 2.25, (11.5 - 2.25) / 9, 1, 10, kFail},
       0,
       10},
      // Untouched 0 1 -1 0 1 (sum 1, squares 3); touched -30 -32 -28.
      {"falling differ without key flags",
       kLevel,
       {{0}, {1}, {-1}, {-30}, {-32}, {-28}, {0}, {1}},
       {3, 1000, 2, sqrt(3.0 / 5 - 1.0 / 25), 30.2, 15.1, 1, 16, kPass}},
      // The window: 50* 1 -1 0; the touch began before it.
      {"the window holds the last N frames",
       kFlags,
       {{0}, {0}, T(50), T(50), {1}, {-1}, {0}},
       {1, 1000, 2, sqrt(2.0 / 3), 50, 25, 0, nullopt, kPass},
       4},
      // The window: 1 -1 40 0 2; level 20; untouched sum 2, squares 6.
      {"the level follows the window",
       kLevel,
       {{40}, {0}, {40}, {1}, {-1}, {40}, {0}, {2}},
       {1, 1000, 3, sqrt(6.0 / 4 - 0.25), 39.5, 39.5 / 3, 1, 20, kPass},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A window of 0 in a case means the whole series.
    const std::size_t window = c.window == 0 ? c.frames.size() : c.window;
    TouchStatistics statistics(kChannels, c.touched_by, window, c.detection_level);
    for (const Frame& frame : c.frames) statistics.Push(RecordOf(frame));
    const int channels[] = {kChannel};
    const TouchReport report = statistics.Report(channels, c.limits);
    EXPECT_EQ(report.touched_by, c.touched_by);
    EXPECT_EQ(report.limits, c.limits);
    ASSERT_EQ(report.channels.size(), 1U);
    // The frame count reported is the window's fill, never more than the frames pushed.
    ExpectFigures(report.channels[0], c.expected, std::min(window, c.frames.size()));
  }
}

TEST(TouchStatistics, NoFrameGivesNoFigure) {
  // With no frame pushed, every optional figure stays empty and the verdict is kNone, while each
  // requested channel still gets an entry in the order asked.
  TouchStatistics statistics(kChannels, TouchedBy::kKeyFlags, 10, nullopt);
  const int channels[] = {0, 3};
  const TouchReport report = statistics.Report(channels, {});
  ASSERT_EQ(report.channels.size(), 2U);
  EXPECT_EQ(report.channels[1].channel, 3);
  EXPECT_EQ(report.channels[1].frames, 0U);
  EXPECT_FALSE(report.channels[1].baseline);
  EXPECT_FALSE(report.channels[1].noise_pp);
  EXPECT_EQ(report.verdict(), Verdict::kNone);
}

// The definitions, counted afresh over the window's frames.
ChannelFigures Recount(const std::deque<Frame>& window, TouchedBy touched_by, std::optional<int> set_level) {
  // Recount works from the definitions with no incremental state, so it is the reference for the
  // sliding window.
  ChannelFigures figures;
  figures.channel = kChannel;
  figures.frames = window.size();
  double level = 0;
  if (touched_by == TouchedBy::kDetectionLevel) {
    const auto rms_within = [&](double limit) {
      double n = 0, sum = 0, squares = 0;
      for (const Frame& frame : window) {
        if (std::abs(frame.differ) > limit) continue;
        n += 1;
        sum += frame.differ;
        squares += static_cast<double>(frame.differ) * frame.differ;
      }
      // The population variance is squares/n − mean². It is clamped at 0 so that rounding never
      // takes sqrt of a tiny negative number.
      return n == 0 ? 0.0 : sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
    };
    int largest = 0;
    for (const Frame& frame : window) largest = std::max(largest, std::abs(frame.differ));
    // A set level is used as given. Otherwise the level starts at half the largest |differ| and is
    // raised to 4 × the RMS of the values at or below it, repeating until it no longer rises.
    level = set_level ? *set_level : largest / 2.0;
    while (!set_level && level < 4 * rms_within(level)) level = 4 * rms_within(level);
    figures.detection_level = level;
  }
  const auto touched = [&](const Frame& frame) {
    // Under the detection-level rule, a frame is touched only when |differ| is strictly above the
    // level.
    return touched_by == TouchedBy::kKeyFlags ? frame.touched : std::abs(frame.differ) > level;
  };
  double baselines = 0, touched_sum = 0, untouched_sum = 0, squares = 0, untouched = 0;
  int low = 0, high = 0;
  for (std::size_t k = 0; k < window.size(); ++k) {
    const Frame& frame = window[k];
    baselines += frame.baseline;
    // The first frame of the window never counts as a touch start, so a touch already under way
    // when the window begins adds nothing.
    if (k > 0 && !touched(window[k - 1]) && touched(frame)) ++figures.touches;
    if (touched(frame)) {
      ++figures.touched_frames;
      touched_sum += frame.differ;
      continue;
    }
    // The first untouched frame seeds both low and high.
    low = untouched == 0 ? frame.differ : std::min(low, frame.differ);
    high = untouched == 0 ? frame.differ : std::max(high, frame.differ);
    untouched += 1;
    untouched_sum += frame.differ;
    squares += static_cast<double>(frame.differ) * frame.differ;
  }
  if (!window.empty()) figures.baseline = baselines / static_cast<double>(window.size());
  // With every frame touched, only the baseline and the touched count are reported.
  if (untouched == 0) return figures;
  const double mean = untouched_sum / untouched;
  figures.noise_pp = high - low;
  figures.noise_rms = sqrt(std::max(0.0, squares / untouched - mean * mean));
  // With no touched frame there is no signal, and so no SNR.
  if (figures.touched_frames == 0) return figures;
  figures.signal = std::abs(touched_sum / static_cast<double>(figures.touched_frames) - mean);
  // A peak-to-peak of 0 leaves the SNR absent rather than dividing by zero.
  if (high > low) figures.snr = *figures.signal / (high - low);
  return figures;
}

// Noise of a few counts, touches a few hundred deep (across the blocks the
// histogram keeps), some of them falling, and now and then a glitch far out.
std::vector<Frame> RandomStream(std::size_t count, std::uint32_t seed) {
  // The fixed seed makes the stream the same on every run.
  std::mt19937 random(seed);
  std::vector<Frame> frames;
  bool touched = false;
  int depth = 300;
  for (std::size_t k = 0; k < count; ++k) {
    // About one frame in 17 flips the touch and picks a new depth of 250 to 749, negative about
    // one time in three.
    if (random() % 17 == 0) {
      touched = !touched;
      depth = static_cast<int>(250 + random() % 500) * (random() % 3 == 0 ? -1 : 1);
    }
    int differ = static_cast<int>(random() % 11) - 5 + (touched ? depth : 0);
    // About one frame in 97 is replaced by a glitch anywhere in −65535 to 65535.
    if (random() % 97 == 0) differ = static_cast<int>(random() % 131071) - 65535;
    // The baselines cycle through 2000 to 2049, so the baseline mean changes as the window slides.
    frames.push_back({differ, touched, 2000 + static_cast<int>(k % 50)});
  }
  return frames;
}

TEST(TouchStatistics, SlidingWindowAgreesWithARecountAfterEveryFrame) {
  struct Rule {
    TouchedBy touched_by;
    std::optional<std::int32_t> level;
  };
  // The stream is run under three rules: key flags, a found detection level, and a level set at
  // 200.
  for (const Rule rule : {Rule{TouchedBy::kKeyFlags, nullopt}, Rule{TouchedBy::kDetectionLevel, nullopt},
                          Rule{TouchedBy::kDetectionLevel, 200}}) {
    // The trace number is touched_by × 1000 + level, for example 1200 for kDetectionLevel with
    // level 200 if that enumerator is 1.
    SCOPED_TRACE(static_cast<int>(rule.touched_by) * 1000 + rule.level.value_or(0));
    constexpr std::size_t kWindow = 40;
    TouchStatistics statistics(kChannels, rule.touched_by, kWindow, rule.level);
    std::deque<Frame> window;
    const int channels[] = {kChannel};
    for (const Frame& frame : RandomStream(1500, 7)) {
      statistics.Push(RecordOf(frame));
      window.push_back(frame);
      // The deque keeps the same last 40 frames the statistics should hold.
      if (window.size() > kWindow) window.pop_front();
      ChannelFigures figures = statistics.Report(channels, {}).channels.at(0);
      const ChannelFigures expected = Recount(window, rule.touched_by, rule.level);
      // ASSERT stops at the first frame where the two disagree; the message shows the differ just
      // pushed.
      ASSERT_EQ(figures.noise_pp, expected.noise_pp) << "after " << window.back().differ;
      ASSERT_EQ(figures.touches, expected.touches);
      ASSERT_EQ(figures.touched_frames, expected.touched_frames);
      ASSERT_NO_FATAL_FAILURE(ExpectNear(figures.noise_rms, expected.noise_rms, "noise RMS"));
      ASSERT_NO_FATAL_FAILURE(ExpectNear(figures.signal, expected.signal, "signal"));
      ASSERT_NO_FATAL_FAILURE(ExpectNear(figures.snr, expected.snr, "SNR"));
      ASSERT_NO_FATAL_FAILURE(ExpectNear(figures.baseline, expected.baseline, "baseline"));
      ASSERT_NO_FATAL_FAILURE(ExpectNear(figures.detection_level, expected.detection_level, "level"));
    }
  }
}

TEST(TouchStatistics, JudgeRecordsTakesTheRangeAsOneWindow) {
  debugger::RecordList records;
  records.Clear(kChannels);
  // Frames 2..5 hold the noise 1 -1 and the touch 20 20; the frames around them would spoil every figure.
  for (const Frame& frame : {Frame{500}, Frame{-500}, Frame{1}, T(20), T(20), Frame{-1}, T(900)}) {
    records.Append(RecordOf(frame));
  }
  TouchSettings settings;
  settings.window_frames = 2;  // a live window's length; the range decides here
  const int channels[] = {kChannel};
  // The range 2 to 6 takes frames 2, 3, 4 and 5 as one window, despite window_frames of 2.
  // Untouched 1 and -1 give a peak-to-peak of 2 and an RMS of 1, and the touched 20s give a signal
  // of 20 and an SNR of 10. The touch starts once.
  const TouchReport report = JudgeRecords(records, 2, 6, TouchedBy::kKeyFlags, settings, channels);
  ASSERT_EQ(report.channels.size(), 1U);
  ExpectFigures(report.channels[0], {2, 1000, 2, 1, 20, 10, 1, nullopt, Verdict::kPass}, 4);
}

TEST(TouchReport, PassesOnlyWhenEveryChannelPasses) {
  struct Verdicts {
    std::vector<Verdict> channels;
    Verdict report;
  };
  using enum Verdict;
  // A report fails if any channel fails and passes only if every channel passes. Any kNone without
  // a failure, or no channel at all, gives kNone.
  const Verdicts cases[] = {
      {{kPass, kPass}, kPass},
      {{kPass, kFail, kNone}, kFail},
      {{kPass, kNone}, kNone},
      {{}, kNone},
  };
  for (const Verdicts& c : cases) {
    TouchReport report;
    for (const Verdict verdict : c.channels) {
      ChannelFigures figures;
      figures.verdict = verdict;
      report.channels.push_back(figures);
    }
    EXPECT_EQ(report.verdict(), c.report) << c.channels.size();
  }
}

TEST(Judge, EitherLimitFailsAChannel) {
  struct Judged {
    std::optional<double> snr;
    std::optional<std::int32_t> noise_pp;
    std::optional<double> max_noise;
    Verdict snr_verdict, noise_verdict, verdict;
  };
  using enum Verdict;
  // SNR passes at or above min_snr (5.0), and noise passes at or below max_noise, so 10 passes and
  // 11 fails. A missing figure or limit gives kNone for that check. The channel fails if either
  // check fails; otherwise it passes if either passes, so kPass with kNone gives kPass here,
  // unlike a report.
  const Judged cases[] = {
      {5.0, 10, nullopt, kPass, kNone, kPass},  // at the limit passes
      {4.99, 10, nullopt, kFail, kNone, kFail}, {8.0, 10, 10.0, kPass, kPass, kPass},
      {8.0, 11, 10.0, kPass, kFail, kFail},  // a good SNR does not excuse noise
      {nullopt, 11, 10.0, kNone, kFail, kFail}, {nullopt, nullopt, 10.0, kNone, kNone, kNone},
  };
  for (const Judged& c : cases) {
    ChannelFigures figures;
    figures.noise_pp = c.noise_pp;
    figures.snr = c.snr;
    Judge(figures, {5.0, c.max_noise});
    EXPECT_EQ(figures.snr_verdict, c.snr_verdict) << c.snr.value_or(-1);
    EXPECT_EQ(figures.noise_verdict, c.noise_verdict) << c.noise_pp.value_or(-1);
    EXPECT_EQ(figures.verdict, c.verdict);
  }
}

}  // namespace
}  // namespace workstation::touch
