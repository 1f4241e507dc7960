#pragma once

#include "workstation/debugger/frame_record.h"
#include "workstation/link/link_events.h"

namespace workstation::debugger {

// A frame's values for `channels` channels (at most 32): raw value i at
// offset 2·i of the data block, baseline i at 2·n + 2·i, both big-endian;
// differ = raw − baseline, or baseline − raw for the chips whose count a
// touch lowers. Key flags are kept from the frames that carry them.
[[nodiscard]] FrameRecord DecodeFrame(const link::TouchFrame& frame, int channels, int IC_type);

// A frame whose baselines are all 0 is no measurement and is dropped.
[[nodiscard]] bool AllBaselinesZero(const FrameRecord& shown, int channels);

// What the record keeps once the run has settled: a channel whose raw value
// or baseline is above 60000 is kept as 0, 0, 0.
[[nodiscard]] FrameRecord SettledRecord(const FrameRecord& shown, int channels);

}  // namespace workstation::debugger
