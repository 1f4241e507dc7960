#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "workstation/debugger/frame_record.h"
#include "workstation/debugger/record_list.h"
#include "workstation/touch/channel_window.h"
#include "workstation/touch/touch_figures.h"
#include "workstation/touch/touch_settings.h"

namespace workstation::touch {

// The figures of every channel of a run over its last `window_frames`
// frames, kept up to date frame by frame: a view pushes each record as it
// comes and asks for a report when it repaints. Neither walks the window.
class TouchStatistics {
 public:
  // `detection_level`: a fixed level for TouchedBy::kDetectionLevel; nullopt finds one per channel.
  TouchStatistics(int channels, TouchedBy touched_by, std::size_t window_frames,
                  std::optional<std::int32_t> detection_level);

  void Push(const debugger::FrameRecord& record);
  // The records [first, end) in order: a window's statistics built afresh
  // (a replay moved back, a stretch between two marks).
  void PushRange(const debugger::RecordList& records, std::size_t first, std::size_t end);

  [[nodiscard]] int channels() const { return channels_; }
  [[nodiscard]] std::size_t frames() const { return size_; }  // in the window
  // The figures of `channels` (each below channels()), judged against `limits`.
  [[nodiscard]] TouchReport Report(std::span<const int> channels, const TouchLimits& limits) const;

 private:
  [[nodiscard]] ChannelSample Sample(std::size_t slot, int channel) const;

  const int channels_;
  const TouchedBy touched_by_;
  const std::optional<std::int32_t> detection_level_;
  const std::size_t capacity_;
  // The window's frames, oldest at `first_`: the channels' values side by side per frame.
  std::vector<std::int32_t> baselines_;
  std::vector<std::int32_t> differs_;
  std::vector<std::uint32_t> key_flags_;
  std::size_t first_ = 0;
  std::size_t size_ = 0;
  std::vector<ChannelWindow> windows_;
};

// The channels 0 .. channels−1.
[[nodiscard]] std::vector<int> AllChannels(int channels);

// The figures of the records [first, end) as one window, for `channels`,
// judged against the settings: what a touch check reports at the end of a
// debug run, and what the statistics of a stretch of a recording show.
[[nodiscard]] TouchReport JudgeRecords(const debugger::RecordList& records, std::size_t first, std::size_t end,
                                       TouchedBy touched_by, const TouchSettings& settings,
                                       std::span<const int> channels);

}  // namespace workstation::touch
