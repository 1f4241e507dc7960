/*
 * Generates synthetic touch samples. A finger visits the channels in turn, resting 40 frames on
 * each and pressing for the first 30 of them. Every channel gets uniform noise from a seeded
 * generator around a baseline that steps up by channel. Rewind reseeds the generator, so the same
 * sequence repeats.
 */
#include "sim/touch_pattern.h"

namespace sim {
namespace {

constexpr int kFirstFallingChip = 8;
constexpr int kBaseline = 2000;
constexpr int kBaselineStep = 10;  // per channel, so that the curves do not lie on top of each other
constexpr std::uint32_t kFramesPerChannel = 40;
constexpr std::uint32_t kTouchedFrames = 30;  // then the finger lifts for the rest of its channel's frames

}  // namespace

bool TouchLowersRaw(int IC_type) { return IC_type >= kFirstFallingChip; }

TouchPattern::TouchPattern(std::uint32_t seed, const TouchShape& shape) : seed_(seed), shape_(shape), noise_(seed) {}

TouchSample TouchPattern::Next(int channels, bool touch_lowers_raw) {
  TouchSample sample;
  const std::uint32_t step = frame_++;
  if (channels <= 0) return sample;

  // With 16 channels, frame 650 gives 650 / 40 = 16 and 16 % 16 = 0, so the finger is back on
  // channel 0; 650 % 40 = 10 < 30 keeps it down.
  const int under_finger = static_cast<int>(step / kFramesPerChannel % static_cast<std::uint32_t>(channels));
  const bool finger_down = step % kFramesPerChannel < kTouchedFrames;
  for (int channel = 0; channel < channels; ++channel) {
    // Channels beyond 32 reuse the noise and depth of channel mod 32.
    const auto i = static_cast<std::size_t>(channel % TouchShape::kChannels);
    const int baseline = kBaseline + kBaselineStep * channel;
    const auto span = static_cast<std::uint32_t>(2 * shape_.noise[i] + 1);
    const int noise = static_cast<int>(noise_() % span) - shape_.noise[i];
    sample.baseline.push_back(static_cast<std::uint16_t>(baseline));
    const int depth = touch_lowers_raw ? -shape_.depth[i] : shape_.depth[i];
    const int pressed = finger_down && channel == under_finger ? depth : 0;
    sample.raw.push_back(static_cast<std::uint16_t>(baseline + noise + pressed));
  }
  if (finger_down) sample.key_flags = 1U << under_finger;
  return sample;
}

void TouchPattern::Rewind() {
  noise_.seed(seed_);
  frame_ = 0;
}

}  // namespace sim
