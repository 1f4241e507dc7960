// The debug page's work per streamed frame at 32 channels (decoding, the
// record, three graph appends; then the whole status handling of the page),
// writing the CSV of a long run, and what a record costs in memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>

#include "common/hid/loopback_transport.h"
#include "tests/support/temp_dir.h"
#include "workstation/debugger/curve_graph.h"
#include "workstation/debugger/debug_session.h"
#include "workstation/debugger/record_list.h"
#include "workstation/debugger/saved_data_csv.h"
#include "workstation/debugger/touch_decoder.h"
#include "workstation/link/adapter_link.h"

namespace {

using namespace workstation::debugger;
using workstation::link::TouchFrame;

constexpr int kChannels = 32;
constexpr int kIcType = 5;
constexpr std::size_t kLongRun = 100000;

// Frames that differ from each other, as a stream does.
std::vector<TouchFrame> Frames() {
  std::vector<TouchFrame> frames(256);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    TouchFrame& frame = frames[k];
    frame.channels = kChannels;
    frame.key_flags = 1U << (k % kChannels);
    for (std::size_t i = 0; i < kChannels; ++i) {
      const auto raw = static_cast<std::uint16_t>(2000 + 10 * i + (k * 7 + i) % 13);
      const auto baseline = static_cast<std::uint16_t>(2000 + 10 * i);
      frame.data[2 * i] = static_cast<std::uint8_t>(raw >> 8);
      frame.data[2 * i + 1] = static_cast<std::uint8_t>(raw);
      frame.data[2 * kChannels + 2 * i] = static_cast<std::uint8_t>(baseline >> 8);
      frame.data[2 * kChannels + 2 * i + 1] = static_cast<std::uint8_t>(baseline);
    }
  }
  return frames;
}

// Decoding, the record and the appends to the three graph models, with the
// graphs as wide as they get (1024 points).
void DecodeRecordAndAppend(benchmark::State& state) {
  const auto frames = Frames();
  std::array<CurveGraph, 3> graphs;
  for (CurveGraph& graph : graphs) graph.SetPointCount(kHistoryLength);
  RecordList records;
  records.Clear(kChannels);
  std::size_t next = 0;
  for (auto _ : state) {
    const FrameRecord shown = DecodeFrame(frames[next++ % frames.size()], kChannels, kIcType);
    if (!AllBaselinesZero(shown, kChannels)) records.Append(SettledRecord(shown, kChannels));
    for (int channel = 0; channel < kChannels; ++channel) {
      const auto i = static_cast<std::size_t>(channel);
      graphs[0].Append(channel, shown.baseline[i]);
      graphs[1].Append(channel, shown.raw[i]);
      graphs[2].Append(channel, shown.differ[i]);
    }
    if (records.size() == kLongRun) records.Clear(kChannels);  // a long run's memory, not an endless one
  }
  benchmark::DoNotOptimize(graphs[2].HistoryAt(0, 0));
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeRecordAndAppend);

// Everything the page does with DS_FRAME_OK: lamp, decoding, record, graphs,
// parameters table and data table.
void PageHandlesFrames(benchmark::State& state) {
  const auto frames = Frames();
  test_support::TempDir dir;
  common::hid::LoopbackTransport nowhere;  // the commands of the run go nowhere
  workstation::shell::WorkstationState workstation;
  workstation.IC_type = kIcType;
  class : public workstation::link::LinkEventSink {
    void PostLinkStatus(const workstation::link::LinkStatus&) override {}
    void SendLinkStatus(const workstation::link::LinkStatus&) override {}
    void PostDebugStatus(const workstation::link::DebugStatus&) override {}
    void ShowMessageBox(const std::string&) override {}
  } sink;
  workstation::link::AdapterLink link(nowhere, workstation, sink);
  common::ini::PrivateProfile parameters(dir / "Parameters.ini");
  CtkParameters ctk;
  NoDebugView view;
  DebugSession page(link, workstation, parameters, ctk, view);
  page.StartOrStop();
  common::hid::Report link_answer{};
  link_answer[2] = 1;
  link_answer[3] = kChannels;
  page.HandleStatus({workstation::link::DS_COMM, link_answer, std::nullopt});
  for (CurveGraph* graph :
       {&page.graph(GraphKind::kBaseline), &page.graph(GraphKind::kRawdata), &page.graph(GraphKind::kDiffer)}) {
    graph->SetPointCount(kHistoryLength);
  }

  std::vector<workstation::link::DebugStatus> statuses;
  for (const TouchFrame& frame : frames) statuses.push_back({workstation::link::DS_FRAME_OK, {}, frame});
  std::size_t next = 0;
  for (auto _ : state) page.HandleStatus(statuses[next++ % statuses.size()]);
  if (page.records().size() != static_cast<std::size_t>(state.iterations())) state.SkipWithError("frames dropped");
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PageHandlesFrames);

RecordList LongRun() {
  const auto frames = Frames();
  RecordList records;
  records.Clear(kChannels);
  for (std::size_t k = 0; k < kLongRun; ++k) records.Append(DecodeFrame(frames[k % frames.size()], kChannels, kIcType));
  return records;
}

// The file a Pause writes after 100,000 frames of 32 channels.
void SaveLongRun(benchmark::State& state) {
  const RecordList records = LongRun();
  test_support::TempDir dir;
  const auto file = dir / "2018-5-3-14-7-9-SaveData.csv";
  for (auto _ : state) {
    if (!WriteSavedData(file, records, kIcType).empty()) state.SkipWithError("cannot write");
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(SaveLongRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Heap bytes in use per record over a long run, as the C library counts
// them: allocation overhead included.
std::size_t HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

void MemoryPerRecord(benchmark::State& state) {
  const auto frames = Frames();
  double per_record = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    RecordList records;
    records.Clear(kChannels);
    for (std::size_t k = 0; k < kLongRun; ++k) {
      records.Append(DecodeFrame(frames[k % frames.size()], kChannels, kIcType));
    }
    per_record = static_cast<double>(HeapInUse() - before) / kLongRun;
    benchmark::DoNotOptimize(records.size());
  }
  state.counters["bytes_per_record"] = per_record;
}
BENCHMARK(MemoryPerRecord)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
