/*
 * Keeps the last window_frames records in a ring buffer of per-channel baselines and differs plus
 * one key-flag word per frame, and passes each frame's arrival and departure to one window object
 * per channel, together with the sample of its neighbouring frame, or null when there is none.
 * Report asks each requested channel's window for its figures and judges them. JudgeRecords sizes
 * the buffer to the whole range, so no frame of the range leaves the window.
 */
#include "workstation/touch/touch_statistics.h"

#include <algorithm>
#include <numeric>

namespace workstation::touch {

// Channels are clamped to 0..kMaxChannels, and the capacity is at least 1 so the modulo below
// never divides by zero.
TouchStatistics::TouchStatistics(int channels, TouchedBy touched_by, std::size_t window_frames,
                                 std::optional<std::int32_t> detection_level)
    : channels_(std::clamp(channels, 0, static_cast<int>(common::wire::kMaxChannels))),
      touched_by_(touched_by),
      detection_level_(detection_level),
      capacity_(std::max<std::size_t>(window_frames, 1)),
      baselines_(capacity_ * static_cast<std::size_t>(channels_)),
      differs_(capacity_ * static_cast<std::size_t>(channels_)),
      key_flags_(capacity_) {
  windows_.reserve(static_cast<std::size_t>(channels_));
  for (int channel = 0; channel < channels_; ++channel) windows_.emplace_back(touched_by, detection_level);
}

ChannelSample TouchStatistics::Sample(std::size_t slot, int channel) const {
  const std::size_t at = slot * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
  // The flag is bit `channel` of that slot's key-flag word.
  return {baselines_[at], differs_[at], (key_flags_[slot] >> channel & 1U) != 0};
}

void TouchStatistics::Push(const debugger::FrameRecord& record) {
  // When the buffer is full, the oldest frame leaves first, its successor's sample given as the
  // new neighbour; with capacity 1 there is no successor, so null is passed.
  if (size_ == capacity_) {
    const std::size_t next = (first_ + 1) % capacity_;
    for (int channel = 0; channel < channels_; ++channel) {
      const ChannelSample after = Sample(next, channel);
      windows_[static_cast<std::size_t>(channel)].Remove(Sample(first_, channel), size_ > 1 ? &after : nullptr);
    }
    first_ = next;
    --size_;
  }
  // With capacity 3, first_ 2 and size_ 2, the new frame goes to slot (2 + 2) % 3 = 1.
  const std::size_t slot = (first_ + size_) % capacity_;
  const std::size_t row = slot * static_cast<std::size_t>(channels_);
  std::copy_n(record.baseline.begin(), channels_, baselines_.begin() + static_cast<std::ptrdiff_t>(row));
  std::copy_n(record.differ.begin(), channels_, differs_.begin() + static_cast<std::ptrdiff_t>(row));
  key_flags_[slot] = record.key_flags;
  // When size_ is 0, the previous slot holds no frame of the window, so null is passed instead of
  // it.
  const std::size_t previous = (slot + capacity_ - 1) % capacity_;
  for (int channel = 0; channel < channels_; ++channel) {
    const ChannelSample before = Sample(previous, channel);
    windows_[static_cast<std::size_t>(channel)].Add(Sample(slot, channel), size_ > 0 ? &before : nullptr);
  }
  ++size_;
}

void TouchStatistics::PushRange(const debugger::RecordList& records, std::size_t first, std::size_t end) {
  // end is clamped to the list, and a first at or past end pushes nothing.
  for (std::size_t index = first; index < std::min(end, records.size()); ++index) Push(records[index]);
}

TouchReport TouchStatistics::Report(std::span<const int> channels, const TouchLimits& limits) const {
  TouchReport report{touched_by_, limits, detection_level_, {}};
  report.channels.reserve(channels.size());
  for (const int channel : channels) {
    // at() throws std::out_of_range for a channel outside 0..channels_-1.
    ChannelFigures figures = windows_.at(static_cast<std::size_t>(channel)).Figures(channel);
    Judge(figures, limits);
    report.channels.push_back(figures);
  }
  return report;
}

std::vector<int> AllChannels(int channels) {
  std::vector<int> all(static_cast<std::size_t>(std::max(channels, 0)));
  std::iota(all.begin(), all.end(), 0);
  return all;
}

TouchReport JudgeRecords(const debugger::RecordList& records, std::size_t first, std::size_t end, TouchedBy touched_by,
                         const TouchSettings& settings, std::span<const int> channels) {
  end = std::min(end, records.size());
  first = std::min(first, end);
  // An empty range gives window size 0, which the constructor raises to 1.
  TouchStatistics statistics(records.channels(), touched_by, end - first, settings.detection_level);
  statistics.PushRange(records, first, end);
  return statistics.Report(channels, settings.limits);
}

}  // namespace workstation::touch
