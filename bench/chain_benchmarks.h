#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "bench/usb_frame_floor.h"
#include "tests/support/peer_transport.h"

// Registers the two benchmarks of a whole chain against a simulator, in
// process and over TCP: with answers at once (its throughput, counted as
// `Chain::kRateName`), and at 1 ms USB frames against its floor of
// `Chain::kRoundTrips` frames. `Chain(via, usb_frame_us)` sets it up once;
// `Run()` runs it to its end and says whether it succeeded.
template <typename Chain>
bool RegisterChainBenchmarks() {
  using test_support::Via;
  for (const Via via : {Via::kInProcess, Via::kTcp}) {
    const std::string where = test_support::ViaName(via);
    benchmark::RegisterBenchmark(("AnswersAtOnce/" + where).c_str(),
                                 [via](benchmark::State& state) {
                                   Chain chain(via, 0);
                                   for (auto _ : state) {
                                     if (!chain.Run()) state.SkipWithError("the run failed");
                                   }
                                   state.counters[Chain::kRateName] =
                                       benchmark::Counter(Chain::kRoundTrips * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("OverUsbFrames/" + where).c_str(),
                                 [via](benchmark::State& state) {
                                   Chain chain(via, 1000);
                                   MeasureAgainstUsbFloor(state, Chain::kRoundTrips, [&] { return chain.Run(); });
                                 })
        ->UseRealTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}
