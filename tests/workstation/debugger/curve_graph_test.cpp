// The curve graph as the widget will paint it: point count, labels, pixel
// mapping with its clamps, and histories that behave like the shifted array
// of 1024 values they stand for.
#include "workstation/debugger/curve_graph.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "workstation/debugger/plot_geometry.h"

namespace workstation::debugger {
namespace {

TEST(PlotGeometry, PointCountFollowsThePlotWidthUpToTheHistory) {
  struct Case {
    int client_width;
    int plot_width;
    int points;
  };
  for (const auto& [client_width, plot_width, points] : {
           Case{455, 400, 201},
           Case{456, 401, 201},
           Case{56, 1, 1},
           Case{55, 0, 1},
           Case{54, -1, 0},  // narrower than its margins: nothing to draw
           Case{2101, 2046, 1024},
           Case{2103, 2048, 1024},  // wider: the 1024 values are drawn from the left
           Case{4000, 3945, 1024},
       }) {
    const PlotGeometry plot = MeasurePlot({0, 0, client_width, 200});
    EXPECT_EQ(plot.width, plot_width) << client_width;
    EXPECT_EQ(plot.height, 172) << client_width;
    EXPECT_EQ(plot.point_count, points) << client_width;
  }
}

TEST(PlotGeometry, LabelsStepByATenthOfTheRangeEveryTenPixels) {
  const auto labels = AxisLabels(8192, 0, {0, 0, 400, 300});
  const std::int32_t values[] = {8192, 7373, 6554, 5735, 4916, 4097, 3278, 2459, 1640, 0};
  const int rows[] = {8, 18, 28, 38, 48, 58, 68, 78, 88, 280};
  for (std::size_t k = 0; k < labels.size(); ++k) {
    EXPECT_EQ(labels[k].value, values[k]) << k;
    EXPECT_EQ(labels[k].centre_y, rows[k]) << k;
  }
  // A range of two extreme limits does not overflow.
  const auto wide = AxisLabels(INT32_MAX, INT32_MIN, {0, 0, 400, 300});
  EXPECT_EQ(wide[1].value, INT32_MAX - 429496729);
  EXPECT_EQ(wide[9].value, INT32_MIN);
  const auto signed_range = AxisLabels(1000, -1000, {0, 0, 400, 300});
  EXPECT_EQ(signed_range[1].value, 800);
  EXPECT_EQ(signed_range[8].value, -600);
}

TEST(PlotGeometry, ValuesMapOntoThePlotAndClampAtItsLimits) {
  const PlotGeometry plot = MeasurePlot({0, 0, 255, 128});  // W 200, H 100
  struct Case {
    std::int32_t value;
    std::int32_t y_min;
    std::int32_t y_max;
    int y;
  };
  for (const auto& [value, y_min, y_max, y] : {
           Case{0, 0, 1000, 108},     // the minimum lies on the bottom line
           Case{-50, 0, 1000, 108},   // below it: clamped there
           Case{1000, 0, 1000, 8},    // the maximum on the top margin line
           Case{5000, 0, 1000, 8},    // above it: clamped there
           Case{500, 0, 1000, 58},    // b − trunc(0.5 · 100) − B
           Case{999, 0, 1000, 9},     // 99.9 truncates to 99
           Case{1, 0, 1000, 108},     // 0.1 truncates to 0
           Case{-500, -1000, 0, 58},  // signed ranges
           Case{7, 7, 7, 108},        // an empty range never divides
           Case{8, 7, 7, 8},
           Case{5, 10, 0, 108},  // nor does an inverted one
           Case{50, 10, 0, 8},
       }) {
    EXPECT_EQ(PointY(plot, value, y_min, y_max), y) << value << " in " << y_min << ".." << y_max;
  }
  EXPECT_EQ(PointX(plot, 0), 51);
  EXPECT_EQ(PointX(plot, 100), 251);
  EXPECT_EQ(PointX(MeasurePlot({10, 0, 265, 128}), 3), 67);
}

// The array of 1024 values the graph stands for: an append shifts the first
// N − 1 entries down and stores the value at entry N − 1.
struct ShiftedHistory {
  std::vector<std::int32_t> values = std::vector<std::int32_t>(1024, 0);
  void Append(int point_count, std::int32_t value) {
    const int n = std::max(point_count, 1);
    for (int k = 0; k + 1 < n; ++k) values[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k) + 1];
    values[static_cast<std::size_t>(n) - 1] = value;
  }
};

TEST(CurveGraph, HistoryBehavesLikeTheShiftedArrayAcrossResizes) {
  CurveGraph graph;
  ShiftedHistory expected;
  std::mt19937 random(5);
  int value = 0;
  // No paint yet, then paints of several widths, the widest beyond the history.
  for (const int point_count : {0, 201, 37, 1, 1024, 512, 1024, 0}) {
    graph.SetPointCount(point_count);
    for (int i = 0, appends = static_cast<int>(random() % 1500); i < appends; ++i) {
      graph.Append(3, ++value);
      expected.Append(graph.point_count(), value);
    }
    for (int entry = 0; entry < 1024; ++entry) {
      ASSERT_EQ(graph.HistoryAt(3, entry), expected.values[static_cast<std::size_t>(entry)])
          << "entry " << entry << " at N = " << point_count;
    }
  }
}

TEST(CurveGraph, AppendBeforeTheFirstPaintKeepsTheValueAtEntryZero) {
  CurveGraph graph;
  graph.Append(0, 70);
  graph.Append(0, 90);
  EXPECT_EQ(graph.HistoryAt(0, 0), 90);
  EXPECT_EQ(graph.HistoryAt(0, 1), 0);
  graph.SetPointCount(3);
  graph.Append(0, 110);
  EXPECT_EQ(graph.HistoryAt(0, 0), 0);
  EXPECT_EQ(graph.HistoryAt(0, 1), 0);
  EXPECT_EQ(graph.HistoryAt(0, 2), 110);
}

TEST(CurveGraph, RunningExtremesAndClearedHistories) {
  CurveGraph graph;
  graph.SetPointCount(4);
  for (const int value : {5, -3, 12, 4}) graph.Append(1, value);
  EXPECT_EQ(graph.running_max(1), 12);
  EXPECT_EQ(graph.running_min(1), -3);
  EXPECT_EQ(graph.running_max(2), 0) << "other channels keep their own";
  graph.ClearHistory(1);
  for (int entry = 0; entry < 4; ++entry) EXPECT_EQ(graph.HistoryAt(1, entry), 0);
  EXPECT_EQ(graph.running_max(1), 12) << "clearing the history leaves the running extremes";
  graph.Append(1, 8);
  EXPECT_EQ(graph.HistoryAt(1, 3), 8);
}

TEST(CurveGraph, CurveOfAShownChannelEndsWithTheNewestValue) {
  CurveGraph graph;
  graph.SetYRange(0, 100);
  const PlotGeometry plot = MeasurePlot({0, 0, 61, 128});  // W 6: four points, H 100
  graph.SetPointCount(plot.point_count);
  for (const int value : {10, 200, -5, 50, 75}) graph.Append(0, value);
  EXPECT_EQ(graph.Curve(0, plot), (std::vector<Point>{{51, 8}, {53, 108}, {55, 58}, {57, 33}}));
  graph.SetShown(0, false);
  EXPECT_TRUE(graph.Curve(0, plot).empty());
}

}  // namespace
}  // namespace workstation::debugger
