// The whole link stack (send, transport, simulated adapter, reader thread,
// dispatch, transfer thread) moving a full 64 KiB image and reading it back
// with verification: how many reports it turns around per second with an
// adapter that answers at once, and how much it adds to the time a real
// adapter needs when every answer waits for the next 1 ms USB frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <numeric>

#include "bench/usb_frame_floor.h"
#include "tests/support/sim_link.h"

namespace {

using common::wire::kTransferPiece;
using test_support::SimLink;
using test_support::Via;
using enum workstation::link::LinkStatusCode;

// The largest image a chip takes (ZQ4905, 63 KiB); a full 64 KiB does not
// fit the 16-bit byte count of the transfer header.
constexpr std::size_t kImageBytes = 0xFC00;
// A header and 1,008 data reports for the write, the same for the read.
constexpr double kRoundTrips = 2.0 * (1 + kImageBytes / kTransferPiece);

bool WriteAndVerify(SimLink& sim) {
  sim.link().StartFlashWrite();
  const int written = sim.page().WaitForEnd();
  if (written != ST_WRITE_DONE) return false;
  sim.link().StartFlashRead();
  const int read = sim.page().WaitForEnd();
  return read == ST_READ_DONE;
}

std::unique_ptr<SimLink> Connect(Via via, std::uint32_t usb_frame_us) {
  sim::SimOptions options;
  options.chip = 10;
  options.latency.usb_frame_us = usb_frame_us;
  auto sim = std::make_unique<SimLink>(via, options);
  sim->page().image.resize(kImageBytes);
  std::iota(sim->page().image.begin(), sim->page().image.end(), std::uint8_t{0});
  sim->link().Discover();
  sim->page().WaitForEnd();  // the discovery's status
  return sim;
}

void RoundTrips(benchmark::State& state, Via via) {
  const auto sim = Connect(via, 0);
  for (auto _ : state) {
    if (!WriteAndVerify(*sim)) state.SkipWithError("transfer failed");
  }
  state.counters["reports_per_s"] =
      benchmark::Counter(kRoundTrips * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(RoundTrips, in_process, Via::kInProcess)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RoundTrips, tcp, Via::kTcp)->UseRealTime()->Unit(benchmark::kMillisecond);

void OverUsbFrames(benchmark::State& state, Via via) {
  const auto sim = Connect(via, 1000);
  MeasureAgainstUsbFloor(state, kRoundTrips, [&] { return WriteAndVerify(*sim); });
}
BENCHMARK_CAPTURE(OverUsbFrames, in_process, Via::kInProcess)
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OverUsbFrames, tcp, Via::kTcp)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
