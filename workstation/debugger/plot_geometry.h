#pragma once

#include <array>
#include <cstdint>

namespace workstation::debugger {

// Where a curve graph draws, in the control's client coordinates (y grows
// downwards).
struct ClientRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Space between the client edge and the plot.
inline constexpr int kLeftMargin = 50;
inline constexpr int kTopMargin = 8;
inline constexpr int kRightMargin = 5;
inline constexpr int kBottomMargin = 20;

// A curve point every 2 pixels; the history holds 1024 values, so a plot
// wider than 2046 pixels draws its 1024 points from the left and leaves the
// rest of its width empty.
inline constexpr int kHistoryLength = 1024;

struct PlotGeometry {
  ClientRect client;
  int width = 0;        // W
  int height = 0;       // H
  int point_count = 0;  // N = W / 2 + 1, within 0..1024
};

[[nodiscard]] PlotGeometry MeasurePlot(const ClientRect& client);

// A Y-axis label: its value ("%d") and the row its 12-pixel box is centred on.
struct AxisLabel {
  std::int32_t value;
  int centre_y;
};
// From the top: the Y maximum, eight values a tenth of the range apart
// every 10 pixels below the top margin, and the Y minimum on the bottom line.
[[nodiscard]] std::array<AxisLabel, 10> AxisLabels(std::int32_t y_max, std::int32_t y_min, const ClientRect& client);

// Point i of a curve (0 oldest drawn, N − 1 newest).
[[nodiscard]] int PointX(const PlotGeometry& plot, int index);
// The row of `value`, clamped to the bottom line at or below the Y minimum
// and to the top margin at or above the Y maximum.
[[nodiscard]] int PointY(const PlotGeometry& plot, std::int32_t value, std::int32_t y_min, std::int32_t y_max);

}  // namespace workstation::debugger
