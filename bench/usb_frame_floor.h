#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// A real full-speed adapter answers each report in the next 1 ms USB frame,
// so `round_trips` reports cannot take less than that many milliseconds:
// runs `once` per iteration against a simulator with that latency and
// reports what the software adds on top of the floor.
template <typename Once>
void MeasureAgainstUsbFloor(benchmark::State& state, double round_trips, Once once) {
  double measured_ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!once()) state.SkipWithError("the run failed");
    measured_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double floor_ms = round_trips * 1.0;
  const double per_run_ms = measured_ms / static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor_ms;
  state.counters["measured_ms"] = per_run_ms;
  state.counters["added_pct"] = 100.0 * (per_run_ms - floor_ms) / floor_ms;
}
