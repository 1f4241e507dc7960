/*
 * Keeps each channel's first N history entries as a ring, so an append costs one store instead of
 * a shift. ring_start marks where entry 0 lies: Append overwrites that slot and advances it, and
 * HistoryAt maps an entry index through it. Before N changes, SetPointCount rotates every ring
 * back into straight order so that entries keep their indices.
 */
#include "workstation/debugger/curve_graph.h"

#include <algorithm>

namespace workstation::debugger {

CurveGraph::CurveGraph() = default;

void CurveGraph::SetYRange(std::int32_t y_min, std::int32_t y_max) {
  y_min_ = y_min;
  y_max_ = y_max;
}

// Rotates the ring so that entry 0 sits at slot 0. For N = 4 and ring_start = 1, slots [a,b,c,d]
// become [b,c,d,a].
void CurveGraph::Straighten(Channel& channel) const {
  const auto begin = channel.history.begin();
  std::rotate(begin, begin + channel.ring_start, begin + RingLength());
  channel.ring_start = 0;
}

void CurveGraph::SetPointCount(int point_count) {
  // The rings must be straightened under the old N, because RingLength reads point_count_.
  point_count = std::clamp(point_count, 0, kHistoryLength);
  if (point_count == point_count_) return;
  for (Channel& channel : channels_) Straighten(channel);
  point_count_ = point_count;
}

void CurveGraph::Append(int channel, std::int32_t value) {
  Channel& record = channels_[Index(channel)];
  // The slot of the oldest entry becomes the newest one.
  record.history[static_cast<std::size_t>(record.ring_start)] = value;
  // The index wraps at RingLength. With N = 0 the ring length is 1, so ring_start stays 0 and the
  // value always goes to entry 0.
  record.ring_start = record.ring_start + 1 == RingLength() ? 0 : record.ring_start + 1;
  // The extremes start at 0 and are never reset, not even by ClearHistory, so running_max is never
  // below 0 and running_min never above 0.
  record.running_max = std::max(record.running_max, value);
  record.running_min = std::min(record.running_min, value);
}

void CurveGraph::ClearHistory(int channel) {
  Channel& record = channels_[Index(channel)];
  record.history.fill(0);
  record.ring_start = 0;
}

std::int32_t CurveGraph::HistoryAt(int channel, int entry) const {
  const Channel& record = channels_[Index(channel)];
  const int ring = RingLength();
  // Entries past the ring are read directly. For N = 4 and ring_start = 3, entry 1 maps to slot (3
  // + 1) % 4 = 0.
  const int slot = entry < ring ? (record.ring_start + entry) % ring : entry;
  return record.history[static_cast<std::size_t>(slot)];
}

std::vector<Point> CurveGraph::Curve(int channel, const PlotGeometry& plot) const {
  std::vector<Point> points;
  if (!shown(channel)) return points;
  const int count = std::min(point_count_, kHistoryLength);
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    points.push_back({PointX(plot, i), PointY(plot, HistoryAt(channel, i), y_min_, y_max_)});
  }
  return points;
}

}  // namespace workstation::debugger
