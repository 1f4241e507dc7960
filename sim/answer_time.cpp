/*
 * Answers leave on the first USB frame boundary strictly after arrival, counted from connection,
 * plus the fixed and extra delays.
 */
#include "sim/answer_time.h"

namespace sim {

SimClock::time_point AnswerTime(SimClock::time_point arrival, SimClock::time_point connected, const Latency& latency,
                                std::uint32_t extra_us) {
  using std::chrono::microseconds;
  SimClock::time_point due = arrival;
  if (latency.usb_frame_us > 0) {
    const microseconds frame{latency.usb_frame_us};
    // With 1000 µs frames, an arrival 2500 µs after connecting gives 2 + 1 = 3, so 3000 µs; an
    // arrival at exactly 2000 µs also gives 3000 µs.
    due = connected + ((arrival - connected) / frame + 1) * frame;
  }
  return due + microseconds{latency.fixed_us} + microseconds{extra_us};
}

}  // namespace sim
