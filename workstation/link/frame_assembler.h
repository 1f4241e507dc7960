#pragma once

#include <array>
#include <cstdint>

#include "common/hid/report.h"
#include "workstation/link/link_events.h"

namespace workstation::link {

// Puts touch frames together from their 0xB3 fragments and checks them the
// way the target's frame family asks. Runs on the link's reader thread.
class FrameAssembler {
 public:
  enum class Outcome {
    kIncomplete,  // a fragment was kept or ignored; nothing to report
    kGood,        // `frame` holds the frame
    kBad,         // a check failed
  };
  struct Result {
    Outcome outcome = Outcome::kIncomplete;
    TouchFrame frame;
  };

  // `channels` is the count the debug page asked for; `key_flags` the word
  // the last good frame left (frames without flags keep it).
  Result Feed(const common::hid::Report& report, int IC_type, int channels, std::uint32_t key_flags);

 private:
  std::array<std::uint8_t, 3 * common::wire::kFragmentBytes> frame_{};
  bool pending_ = false;
};

}  // namespace workstation::link
