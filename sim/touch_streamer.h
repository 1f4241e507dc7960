#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/hid/report.h"
#include "sim/touch_pattern.h"

namespace sim {

// The debug side of the adapter: answers the debug commands 0xB0..0xB6 and,
// after 0xB3, produces touch frames of the layout the target's family uses,
// cut into 0xB3 fragments, with synthetic touches on some channels.
class TouchStreamer {
 public:
  struct Options {
    int channels = 16;        // channel count reported in answer 0xB2 (may exceed 32)
    bool bad_parity = false;  // every frame carries a wrong parity byte
    std::uint32_t seed = 1;   // noise of the synthetic raw values
    bool power_fail = false;  // the supply asked for with 0xB1 does not come up
    // The chip behind the adapter, when there is one: it talks only over its
    // own link (serial for IC_type 0..2, IIC above), so a run started for a
    // chip of the other kind fails at 0xB2. Without one every link comes up.
    std::optional<int> chip{};
    TouchShape shape{};  // noise and touch depth per channel
  };

  explicit TouchStreamer(Options options);

  // Handles one debug command (byte 1 in 0xB0..0xB6) and appends its answers.
  void Command(const common::hid::Report& command, std::vector<common::hid::Report>& answers);
  // True between 0xB3 and the next 0xB4 or 0xB5.
  [[nodiscard]] bool streaming() const;
  // Appends the fragments (one to three 0xB3 reports) of the next frame.
  void NextFrame(std::vector<common::hid::Report>& out);

 private:
  [[nodiscard]] bool LinkComesUp() const;
  // A 0xB6 download for this target with its fixed bytes in place.
  [[nodiscard]] bool ParametersFit(const common::hid::Report& command) const;

  Options options_;
  int IC_type_ = 0;            // from 0xB0; picks the frame family and the direction of a touch
  bool serial_link_ = true;    // from 0xB0: the chip talks over a serial line rather than IIC
  int streamed_channels_ = 0;  // the count the host asked for with 0xB3
  bool streaming_ = false;
  TouchPattern pattern_;
};

}  // namespace sim
