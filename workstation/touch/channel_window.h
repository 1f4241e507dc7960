#pragma once

#include <cstdint>
#include <optional>

#include "workstation/touch/magnitude_histogram.h"
#include "workstation/touch/touch_figures.h"

namespace workstation::touch {

// One frame of one channel, as far as the statistics care.
struct ChannelSample {
  std::int32_t baseline = 0;
  std::int32_t differ = 0;
  bool key_flag = false;
};

// One channel's frames in a sliding window, kept as running sums so that
// neither a new frame nor a refresh walks the window. With key flags a
// frame's state is known when it arrives: the untouched values go to the
// histogram and the transitions are counted as they come. Under a detection
// level that follows the window, every value goes to the histogram, and
// each pair of neighbouring frames whose |differ| rises is kept as its two
// magnitudes: the pair is a transition for every level between them.
class ChannelWindow {
 public:
  // `detection_level`: a fixed level; nullopt finds it in the window (below).
  ChannelWindow(TouchedBy touched_by, std::optional<std::int32_t> detection_level)
      : touched_by_(touched_by), fixed_level_(detection_level) {}

  // `previous` is the frame before `sample` when that frame is in the window.
  void Add(const ChannelSample& sample, const ChannelSample* previous);
  // `next` is the frame after `oldest` when that frame is in the window.
  void Remove(const ChannelSample& oldest, const ChannelSample* next);

  // The figures of the frames in the window, not yet judged.
  [[nodiscard]] ChannelFigures Figures(int channel) const;

 private:
  void ChangePair(const ChannelSample& first, const ChannelSample& second, int by);
  // Half the largest |differ|, raised to 4 × the RMS of the values at or
  // below the level until it stands at or above that: noise alone, whose
  // largest value is a few RMS, then touches nothing.
  [[nodiscard]] double AutomaticLevel() const;

  const TouchedBy touched_by_;
  const std::optional<std::int32_t> fixed_level_;
  std::int64_t frames_ = 0;
  std::int64_t baseline_sum_ = 0;
  std::int64_t differ_sum_ = 0;
  MagnitudeHistogram untouched_or_all_;  // key flags: the untouched values; level: every value
  std::int64_t transitions_ = 0;         // key flags
  MagnitudeHistogram rise_from_;         // level: the lower magnitude of each rising pair
  MagnitudeHistogram rise_to_;           // level: the higher one
};

}  // namespace workstation::touch
