#pragma once

#include <chrono>

namespace workstation::debugger {

// Time limits of a debug run; tests shorten them.
struct DebugTimings {
  // From Start until raw values above 60000 are taken for glitches.
  std::chrono::milliseconds settling{15000};
  // The adapter answers each handshake command at once and streams frames
  // many times a second; this long without an answer or a frame while the
  // page waits for one is a lost adapter (DS_TIMEOUT).
  std::chrono::milliseconds watchdog{3000};
  // A run that a tab switch or the shutdown ends is paused first and stopped
  // this long after, so that the adapter has left streaming before the stop.
  std::chrono::milliseconds stop_after_pause{500};
};

}  // namespace workstation::debugger
