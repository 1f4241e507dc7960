/*
 * Keeps one channel's sliding-window statistics as running sums and magnitude histograms, which
 * Add and Remove update, and derives baseline, noise, touches, signal and SNR on request. Callers
 * pass the neighbouring frame while it is still in the window, so each neighbouring pair is
 * counted once on arrival and undone once on leaving. Figures either takes the key-flag counts
 * directly or picks a detection level and splits the histogram at it.
 */
#include "workstation/touch/channel_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace workstation::touch {
namespace {

using Summary = MagnitudeHistogram::Summary;

// Population standard deviation; 0 for no values.
double Rms(const Summary& values) {
  if (values.count == 0) return 0;
  const auto count = static_cast<double>(values.count);
  const double mean = static_cast<double>(values.sum) / count;
  // The max with 0 absorbs a slightly negative variance caused by rounding. For example, the
  // values 2 and 4 give a sum of 6, squares summing to 20, and a mean of 3, so 20/2 − 9 = 1 and
  // the RMS is 1.
  return std::sqrt(std::max(0.0, static_cast<double>(values.sum_of_squares) / count - mean * mean));
}

// Differ values are whole counts: |differ| > level is |differ| > floor(level).
std::int32_t UntouchedLimit(double level) {
  // Clamping before the cast keeps a huge level from overflowing int32. For example, a level of
  // 7.9 gives 7, so a differ of 8 counts as touched.
  return static_cast<std::int32_t>(std::floor(std::min(level, double{std::numeric_limits<std::int32_t>::max()})));
}

}  // namespace

void ChannelWindow::Add(const ChannelSample& sample, const ChannelSample* previous) {
  ++frames_;
  baseline_sum_ += sample.baseline;
  differ_sum_ += sample.differ;
  // Remove applies the same test, and touched_by_ never changes, so every value added here is
  // later removed from the same histogram.
  if (touched_by_ == TouchedBy::kDetectionLevel || !sample.key_flag) untouched_or_all_.Add(sample.differ);
  if (previous != nullptr) ChangePair(*previous, sample, +1);
}

void ChannelWindow::Remove(const ChannelSample& oldest, const ChannelSample* next) {
  --frames_;
  baseline_sum_ -= oldest.baseline;
  differ_sum_ -= oldest.differ;
  if (touched_by_ == TouchedBy::kDetectionLevel || !oldest.key_flag) untouched_or_all_.Remove(oldest.differ);
  if (next != nullptr) ChangePair(oldest, *next, -1);
}

void ChannelWindow::ChangePair(const ChannelSample& first, const ChannelSample& second, int by) {
  if (touched_by_ == TouchedBy::kKeyFlags) {
    // A transition is an untouched frame followed by a touched one; by is +1 when the pair enters
    // the window and −1 when it leaves.
    if (!first.key_flag && second.key_flag) transitions_ += by;
    return;
  }
  const std::int32_t from = MagnitudeHistogram::MagnitudeOf(first.differ);
  const std::int32_t to = MagnitudeHistogram::MagnitudeOf(second.differ);
  // An equal or falling pair crosses no level, so only rising pairs are stored.
  if (from >= to) return;
  if (by > 0) {
    rise_from_.Add(from);
    rise_to_.Add(to);
  } else {
    rise_from_.Remove(from);
    rise_to_.Remove(to);
  }
}

double ChannelWindow::AutomaticLevel() const {
  // For example, a largest magnitude of 100 starts the level at 50. If the values within 50 have
  // an RMS of 15, the floor is 60, so the level rises to 60 and the loop checks again.
  double level = untouched_or_all_.LargestMagnitude() / 2.0;
  for (;;) {
    const double floor = 4 * Rms(untouched_or_all_.Within(UntouchedLimit(level)));
    if (level >= floor) return level;
    level = floor;
  }
}

ChannelFigures ChannelWindow::Figures(int channel) const {
  ChannelFigures figures;
  figures.channel = channel;
  figures.frames = static_cast<std::size_t>(frames_);
  if (frames_ == 0) return figures;
  figures.baseline = static_cast<double>(baseline_sum_) / static_cast<double>(frames_);

  Summary untouched;
  if (touched_by_ == TouchedBy::kKeyFlags) {
    // Under key flags the histogram holds only untouched values, so taking the whole magnitude
    // range returns all of them.
    untouched = untouched_or_all_.Within(MagnitudeHistogram::kLargestMagnitude);
    figures.touches = static_cast<std::size_t>(transitions_);
  } else {
    const double level = fixed_level_ ? static_cast<double>(*fixed_level_) : AutomaticLevel();
    figures.detection_level = level;
    const std::int32_t limit = UntouchedLimit(level);
    untouched = untouched_or_all_.Within(limit);
    // A rising pair is a transition when the level lies from its lower magnitude up to below its higher one.
    figures.touches = static_cast<std::size_t>(rise_from_.CountWithin(limit) - rise_to_.CountWithin(limit));
  }
  // Touched frames are whichever frames fall outside the untouched summary.
  const std::int64_t touched = frames_ - untouched.count;
  figures.touched_frames = static_cast<std::size_t>(touched);
  // With no untouched frames, there is no noise to measure, and the noise, signal and SNR fields
  // stay empty.
  if (untouched.count == 0) return figures;

  figures.noise_pp = untouched.max - untouched.min;
  figures.noise_rms = Rms(untouched);
  // With every frame untouched, there is no touched mean, so signal and SNR stay empty.
  if (touched == 0) return figures;
  const double untouched_mean = static_cast<double>(untouched.sum) / static_cast<double>(untouched.count);
  // The total differ minus the untouched sum leaves the touched frames' sum; for example, a total
  // of 500 with an untouched sum of 20 over 4 touched frames gives a touched mean of 120.
  const double touched_mean = static_cast<double>(differ_sum_ - untouched.sum) / static_cast<double>(touched);
  figures.signal = std::abs(touched_mean - untouched_mean);
  // SNR is set only when the peak-to-peak noise is above zero, to avoid dividing by zero.
  if (*figures.noise_pp > 0) figures.snr = *figures.signal / *figures.noise_pp;
  return figures;
}

}  // namespace workstation::touch
