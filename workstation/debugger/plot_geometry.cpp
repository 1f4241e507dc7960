#include "workstation/debugger/plot_geometry.h"

#include <algorithm>
#include <cmath>

namespace workstation::debugger {
namespace {

constexpr int kPixelsPerPoint = 2;
constexpr int kLabelRows = 10;  // pixels between the middle labels

}  // namespace

PlotGeometry MeasurePlot(const ClientRect& client) {
  PlotGeometry plot;
  plot.client = client;
  plot.width = client.right - client.left - kLeftMargin - kRightMargin;
  plot.height = client.bottom - client.top - kBottomMargin - kTopMargin;
  plot.point_count = plot.width < 0 ? 0 : std::min(plot.width / kPixelsPerPoint + 1, kHistoryLength);
  return plot;
}

std::array<AxisLabel, 10> AxisLabels(std::int32_t y_max, std::int32_t y_min, const ClientRect& client) {
  // In 64 bits: the range of two extreme limits does not fit in 32.
  const std::int64_t step = (std::int64_t{y_max} - y_min) / 10;
  std::array<AxisLabel, 10> labels{};
  labels[0] = {y_max, kTopMargin};
  for (int k = 1; k <= 8; ++k) {
    labels[static_cast<std::size_t>(k)] = {static_cast<std::int32_t>(y_max - k * step), kTopMargin + kLabelRows * k};
  }
  labels[9] = {y_min, client.bottom - kBottomMargin};
  return labels;
}

int PointX(const PlotGeometry& plot, int index) { return plot.client.left + kLeftMargin + kPixelsPerPoint * index + 1; }

int PointY(const PlotGeometry& plot, std::int32_t value, std::int32_t y_min, std::int32_t y_max) {
  const int bottom_line = plot.client.bottom - kBottomMargin;
  // The two clamps come first, so an empty or inverted range never divides.
  if (value <= y_min) return bottom_line;
  if (value >= y_max) return plot.client.top + kTopMargin;
  const double share = (static_cast<double>(value) - y_min) / (static_cast<double>(y_max) - y_min);
  return bottom_line - static_cast<int>(std::trunc(share * plot.height));
}

}  // namespace workstation::debugger
