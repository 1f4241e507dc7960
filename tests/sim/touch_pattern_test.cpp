// The synthetic touch data: repeatable from its seed, and a touch that the
// workstation's difference shows positive for every chip.
#include "sim/touch_pattern.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace sim {
namespace {

constexpr int kChannels = 6;
constexpr int kFrames = 400;  // long enough for the finger to visit every channel

std::vector<TouchSample> Samples(TouchPattern& pattern, bool touch_lowers_raw) {
  std::vector<TouchSample> samples;
  for (int frame = 0; frame < kFrames; ++frame) samples.push_back(pattern.Next(kChannels, touch_lowers_raw));
  return samples;
}

TEST(TouchPattern, RaisesRawUpToIcType7AndLowersItFrom8) {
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
        const int shift = lowers ? sample.baseline[i] - sample.raw[i] : sample.raw[i] - sample.baseline[i];
        if (sample.key_flags >> i & 1) {
          EXPECT_GE(shift, 200) << "touched channel " << i << ", frame " << frame;
        } else {
          EXPECT_LE(std::abs(shift), 5) << "untouched channel " << i << ", frame " << frame;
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
  EXPECT_EQ(Samples(pattern, false), first);

  TouchPattern same(11);
  EXPECT_EQ(Samples(same, false), first);
  TouchPattern other(12);
  EXPECT_NE(Samples(other, false), first) << "another seed, other noise";
}

TEST(TouchPattern, NoChannelsGiveAnEmptySample) {
  TouchPattern pattern(1);
  const TouchSample sample = pattern.Next(0, false);
  EXPECT_TRUE(sample.raw.empty());
  EXPECT_TRUE(sample.baseline.empty());
  EXPECT_EQ(sample.key_flags, 0U);
}

}  // namespace
}  // namespace sim
