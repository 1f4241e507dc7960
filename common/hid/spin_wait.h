#pragma once

#include <chrono>
#include <thread>

namespace common::hid {

// An adapter answers within microseconds of a report. A thread that expects
// an answer that soon first watches for it awake for a little while: going
// to sleep and being woken costs more than the rest of a round trip.
inline constexpr std::chrono::microseconds kAnswerSpin{40};

template <typename Ready>
void SpinBriefly(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kAnswerSpin;
  while (!ready() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

}  // namespace common::hid
