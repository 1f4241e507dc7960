// Painting one curve graph as the debug tab shows it while a run streams:
// 32 channels with full 1024-value histories, at 600×300 logical pixels
// (273 points a curve) into an image at pixel ratio 1 and 2, and 2100 pixels
// wide, where all 1024 points are drawn.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "workstation/debugger/channel_colours.h"
#include "workstation/debugger/curve_graph.h"
#include "workstation/gui/debugger/curve_graph_painter.h"

namespace {

using workstation::debugger::CurveGraph;
using workstation::debugger::kChannelColours;
using workstation::debugger::kHistoryLength;

// Values that wander over most of the range, different on every channel.
void Fill(CurveGraph& graph) {
  graph.set_title("Rawdata");
  graph.SetYRange(0, 8192);
  graph.SetPointCount(kHistoryLength);
  for (int channel = 0; channel < CurveGraph::kChannels; ++channel) {
    graph.SetColour(channel, kChannelColours[static_cast<std::size_t>(channel)]);
    for (int i = 0; i < kHistoryLength; ++i)
      graph.Append(channel, 1000 + 200 * channel + (i * 37 + channel * 11) % 900);
  }
}

void PaintGraph(benchmark::State& state) {
  const auto ratio = static_cast<int>(state.range(0));
  CurveGraph graph;
  Fill(graph);
  const QSize size(static_cast<int>(state.range(1)), 300);
  QImage image(size * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  for (auto _ : state) {
    QPainter painter(&image);
    workstation::gui::debugger::PaintCurveGraph(painter, graph, size);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["points_drawn"] = benchmark::Counter(32.0 * graph.point_count());
}
BENCHMARK(PaintGraph)
    ->ArgNames({"ratio", "width"})
    ->Args({1, 600})
    ->Args({2, 600})
    ->Args({1, 2100})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);  // fonts for the labels
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
