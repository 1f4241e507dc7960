// The synthetic touch data: repeatable from its seed, and a touch that the
// workstation's difference shows positive for every chip.
#include "sim/touch_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace sim {
namespace {

// Each sample has one raw value and one baseline per channel, and bit i of key_flags stands for
// channel i.
constexpr int kChannels = 6;
constexpr int kFrames = 400;  // long enough for the finger to visit every channel

// Draws the frames in order from the pattern's current position, so a second call on the same
// pattern without Rewind gives the next 400 frames, not the same ones.
std::vector<TouchSample> Samples(TouchPattern& pattern, bool touch_lowers_raw) {
  std::vector<TouchSample> samples;
  for (int frame = 0; frame < kFrames; ++frame) samples.push_back(pattern.Next(kChannels, touch_lowers_raw));
  return samples;
}

TEST(TouchPattern, RaisesRawUpToIcType7AndLowersItFrom8) {
  // Covers both sides of the boundary: IC_type 7 expects false and 8 expects true.
  for (int IC_type = 0; IC_type <= 13; ++IC_type) EXPECT_EQ(TouchLowersRaw(IC_type), IC_type >= 8) << IC_type;
}

TEST(TouchPattern, TouchMovesTheRawValueOfTheFlaggedChannelOnly) {
  for (const bool lowers : {false, true}) {
    TouchPattern pattern(3);
    const std::vector<TouchSample> samples = Samples(pattern, lowers);
    bool noisy = false;
    for (std::size_t frame = 0; frame < samples.size(); ++frame) {
      const TouchSample& sample = samples[frame];
      ASSERT_EQ(sample.raw.size(), std::size_t{kChannels});
      EXPECT_EQ(sample.baseline, samples[0].baseline) << "baselines hold still, frame " << frame;
      for (std::size_t i = 0; i < kChannels; ++i) {
        // The shift is measured in the direction a touch moves the raw value, so it is positive
        // for a touched channel either way; e.g. lowering, baseline 1000 and raw 780 give 220,
        // which passes the check at 200.
        const int shift = lowers ? sample.baseline[i] - sample.raw[i] : sample.raw[i] - sample.baseline[i];
        if (sample.key_flags >> i & 1) {
          EXPECT_GE(shift, 200) << "touched channel " << i << ", frame " << frame;
        } else {
          EXPECT_LE(std::abs(shift), 5) << "untouched channel " << i << ", frame " << frame;
          // Any nonzero untouched shift counts, so a pattern with no noise at all fails the check
          // after the loop.
          noisy = noisy || shift != 0;
        }
      }
    }
    EXPECT_TRUE(noisy) << "raw values carry a little noise";
  }
}

TEST(TouchPattern, SeedFixesTheFramesAndRewindRepeatsThem) {
  TouchPattern pattern(11);
  const std::vector<TouchSample> first = Samples(pattern, false);
  pattern.Rewind();
  // Rewind must restart from the seed's first frame, because the expectation is the whole
  // 400-frame run again.
  EXPECT_EQ(Samples(pattern, false), first);

  TouchPattern same(11);
  EXPECT_EQ(Samples(same, false), first);
  TouchPattern other(12);
  EXPECT_NE(Samples(other, false), first) << "another seed, other noise";
}

// Each channel strays exactly its noise either side of its baseline, every
// count of that span turning up, and a touch moves it by its depth: what
// makes a channel's true SNR depth / (2 x noise).
TEST(TouchPattern, EachChannelHasItsOwnNoiseAndDepth) {
  // Channel 0 gets neither noise nor depth, so every one of its shifts must be exactly 0.
  TouchShape shape;
  shape.noise[0] = 0;
  shape.noise[1] = 4;
  shape.noise[2] = 40;
  shape.depth[0] = 0;
  shape.depth[1] = 100;
  shape.depth[2] = 1500;
  for (const bool lowers : {false, true}) {
    TouchPattern pattern(5, shape);
    std::vector<std::vector<int>> untouched(3), touched(3);
    // 3000 frames give each channel enough untouched and touched frames to reach both ends of its
    // noise span.
    for (int frame = 0; frame < 3000; ++frame) {
      const TouchSample sample = pattern.Next(3, lowers);
      for (std::size_t i = 0; i < 3; ++i) {
        const int shift = lowers ? sample.baseline[i] - sample.raw[i] : sample.raw[i] - sample.baseline[i];
        (sample.key_flags >> i & 1 ? touched : untouched)[i].push_back(shift);
      }
    }
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      // For channel 1, with noise 4, the untouched shifts must reach exactly -4 and 4.
      const auto [low, high] = std::minmax_element(untouched[i].begin(), untouched[i].end());
      EXPECT_EQ(*low, -shape.noise[i]);
      EXPECT_EQ(*high, shape.noise[i]);
      ASSERT_FALSE(touched[i].empty());
      const auto [touched_low, touched_high] = std::minmax_element(touched[i].begin(), touched[i].end());
      // For channel 2 the touched shifts must span exactly 1460 to 1540, that is depth 1500 plus
      // or minus noise 40.
      EXPECT_EQ(*touched_low, shape.depth[i] - shape.noise[i]);
      EXPECT_EQ(*touched_high, shape.depth[i] + shape.noise[i]);
    }
  }
}

TEST(TouchShape, ChannelValuesFromTheCommandLine) {
  struct Case {
    const char* text;
    bool taken;
    int channel0, channel7;
  };
  // The default noise is 3; 500 is accepted and 501 rejected against kMaxNoise, 32 is out of range
  // as a channel, and every rejected text leaves both checked values at 3.
  const Case cases[] = {
      {"7=25", true, 3, 25}, {"all=9", true, 9, 9},  {"0=500", true, 500, 3}, {"0=501", false, 3, 3},
      {"32=5", false, 3, 3}, {"-1=5", false, 3, 3},  {"7", false, 3, 3},      {"7=", false, 3, 3},
      {"x=5", false, 3, 3},  {"7=5.5", false, 3, 3},
  };
  for (const Case& c : cases) {
    // A fresh default array for each case, so a rejected text is checked against untouched
    // defaults.
    auto noise = TouchShape{}.noise;
    std::string error;
    EXPECT_EQ(ParseChannelValue(c.text, TouchShape::kMaxNoise, noise, error), c.taken) << c.text;
    // The error text is filled exactly when the text is refused.
    EXPECT_EQ(error.empty(), c.taken) << c.text << ": " << error;
    EXPECT_EQ(noise[0], c.channel0) << c.text;
    EXPECT_EQ(noise[7], c.channel7) << c.text;
  }
}

TEST(TouchPattern, NoChannelsGiveAnEmptySample) {
  TouchPattern pattern(1);
  // Asks for zero channels, so the sample must come back with empty vectors and no flags set.
  const TouchSample sample = pattern.Next(0, false);
  EXPECT_TRUE(sample.raw.empty());
  EXPECT_TRUE(sample.baseline.empty());
  EXPECT_EQ(sample.key_flags, 0U);
}

}  // namespace
}  // namespace sim
