#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/wire/adapter_wire.h"
#include "workstation/debugger/channel_colours.h"
#include "workstation/debugger/plot_geometry.h"

namespace workstation::debugger {

struct Point {
  int x;
  int y;

  friend bool operator==(const Point&, const Point&) = default;
};

// What a curve graph draws: 32 channel histories of 1024 values, the Y
// range they are mapped onto, the title, and per channel a shown flag and a
// colour. The widget paints from it; the debug page writes it.
//
// An append drops the oldest of the first N history entries (N, the point
// count, follows the plot's width) and stores the value at entry N − 1;
// entries from N on stay as they are. Appends happen for every frame on 32
// channels of three graphs, so the first N entries are kept as a ring
// rather than shifted: entry k is read through the ring's start.
class CurveGraph {
 public:
  static constexpr int kChannels = static_cast<int>(common::wire::kMaxChannels);

  CurveGraph();

  void set_title(std::string title) { title_ = std::move(title); }
  [[nodiscard]] const std::string& title() const { return title_; }

  void SetYRange(std::int32_t y_min, std::int32_t y_max);
  [[nodiscard]] std::int32_t y_min() const { return y_min_; }
  [[nodiscard]] std::int32_t y_max() const { return y_max_; }

  void SetColour(int channel, Rgb colour) { channels_[Index(channel)].colour = colour; }
  [[nodiscard]] Rgb colour(int channel) const { return channels_[Index(channel)].colour; }
  void SetShown(int channel, bool shown) { channels_[Index(channel)].shown = shown; }
  [[nodiscard]] bool shown(int channel) const { return channels_[Index(channel)].shown; }
  [[nodiscard]] std::int32_t running_max(int channel) const { return channels_[Index(channel)].running_max; }
  [[nodiscard]] std::int32_t running_min(int channel) const { return channels_[Index(channel)].running_min; }

  // The paint sets N from the plot's width (MeasurePlot). Until the first
  // paint N is 0, and an append then keeps its value at entry 0, as with one
  // point, rather than shifting anything.
  void SetPointCount(int point_count);
  [[nodiscard]] int point_count() const { return point_count_; }

  void Append(int channel, std::int32_t value);
  // Zeroes the channel's whole history.
  void ClearHistory(int channel);
  // History entry `entry` (0..1023) of the channel.
  [[nodiscard]] std::int32_t HistoryAt(int channel, int entry) const;

  // The curve the paint draws for a channel: N points, x from PointX and y
  // from PointY in this graph's Y range; empty for a channel not shown.
  [[nodiscard]] std::vector<Point> Curve(int channel, const PlotGeometry& plot) const;

 private:
  struct Channel {
    bool shown = true;
    std::int32_t running_max = 0;
    std::int32_t running_min = 0;
    Rgb colour{255, 0, 0};
    int ring_start = 0;  // where entry 0 lies among the first N
    std::array<std::int32_t, kHistoryLength> history{};
  };

  static std::size_t Index(int channel) { return static_cast<std::size_t>(channel); }
  [[nodiscard]] int RingLength() const { return point_count_ > 0 ? point_count_ : 1; }
  void Straighten(Channel& channel) const;

  std::string title_;
  std::int32_t y_max_ = 16384;
  std::int32_t y_min_ = 0;
  int point_count_ = 0;
  std::array<Channel, kChannels> channels_;
};

}  // namespace workstation::debugger
