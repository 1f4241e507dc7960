// The touch statistics of 32 channels over a 10,000-frame window while
// frames stream at 1,000 a second: what one refresh of the figures costs
// (the frames that came since the last repaint, then a report of every
// channel; goal <= 1 ms), and the two halves apart. Key flags and the
// detection level found in the window are timed each.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "workstation/touch/touch_statistics.h"

namespace {

using namespace workstation::touch;
using workstation::debugger::FrameRecord;

constexpr int kChannels = 32;
constexpr std::size_t kWindow = 10000;
constexpr int kFramesPerSecond = 1000;
constexpr int kRepaintsPerSecond = 60;
constexpr std::size_t kFramesPerRefresh = (kFramesPerSecond + kRepaintsPerSecond - 1) / kRepaintsPerSecond;

// Noise of a few counts on every channel and a finger 300 counts deep
// resting on each channel in turn, as a touch check records them.
std::vector<FrameRecord> Stream() {
  std::vector<FrameRecord> frames(4096);
  std::mt19937 random(3);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const auto under_finger = static_cast<int>(k / 40 % kChannels);
    const bool down = k % 40 < 30;
    FrameRecord& frame = frames[k];
    for (int channel = 0; channel < kChannels; ++channel) {
      const auto i = static_cast<std::size_t>(channel);
      frame.baseline[i] = 2000 + 10 * channel;
      frame.differ[i] = static_cast<int>(random() % 11) - 5 + (down && channel == under_finger ? 300 : 0);
      frame.raw[i] = frame.baseline[i] + frame.differ[i];
    }
    frame.key_flags = down ? 1U << under_finger : 0U;
  }
  return frames;
}

TouchedBy RuleOf(const benchmark::State& state) {
  return state.range(0) == 0 ? TouchedBy::kKeyFlags : TouchedBy::kDetectionLevel;
}

// A window already full, as after the first ten seconds of a run.
struct Streaming {
  explicit Streaming(TouchedBy touched_by) : statistics(kChannels, touched_by, kWindow, std::nullopt) {
    while (statistics.frames() < kWindow) Push();
  }
  void Push() { statistics.Push(frames[next++ % frames.size()]); }

  std::vector<FrameRecord> frames = Stream();
  TouchStatistics statistics;
  std::size_t next = 0;
  std::vector<int> channels = AllChannels(kChannels);
};

void Refresh(benchmark::State& state) {
  Streaming stream(RuleOf(state));
  for (auto _ : state) {
    for (std::size_t frame = 0; frame < kFramesPerRefresh; ++frame) stream.Push();
    benchmark::DoNotOptimize(stream.statistics.Report(stream.channels, {}));
  }
  state.counters["frames_per_refresh"] = static_cast<double>(kFramesPerRefresh);
}
BENCHMARK(Refresh)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void PushOneFrame(benchmark::State& state) {
  Streaming stream(RuleOf(state));
  for (auto _ : state) stream.Push();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PushOneFrame)->ArgName("level")->Arg(0)->Arg(1);

void ReportEveryChannel(benchmark::State& state) {
  Streaming stream(RuleOf(state));
  for (auto _ : state) benchmark::DoNotOptimize(stream.statistics.Report(stream.channels, {}));
}
BENCHMARK(ReportEveryChannel)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
