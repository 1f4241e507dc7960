#pragma once

#include <cstdint>
#include <random>

#include "sim/sim_options.h"
#include "sim/touch_frame.h"

namespace sim {

// Whether a finger lowers the chip's raw count (IC_type 8..13) rather than
// raising it; the workstation turns the difference round for those chips.
[[nodiscard]] bool TouchLowersRaw(int IC_type);

// Synthetic touch data: steady baselines, raw values with seeded noise of
// each channel's amplitude, and one finger that rests on each channel in
// turn, moving its raw value by the channel's depth and lifting briefly
// before it moves on. The same seed gives the same frames.
class TouchPattern {
 public:
  TouchPattern(std::uint32_t seed, const TouchShape& shape = {});

  // The next frame's values for 0..32 channels.
  [[nodiscard]] TouchSample Next(int channels, bool touch_lowers_raw);
  // Starts over from the first frame, as a new debug run does.
  void Rewind();

 private:
  std::uint32_t seed_;
  TouchShape shape_;
  std::minstd_rand noise_;  // the standard fixes its sequence, so frames match on every platform
  std::uint32_t frame_ = 0;
};

}  // namespace sim
