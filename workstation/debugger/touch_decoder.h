#pragma once

#include "workstation/debugger/frame_record.h"
#include "workstation/link/link_events.h"

namespace workstation::debugger {

// Chips from this IC_type on report which channels are touched.
inline constexpr int kFirstKeyFlagChip = 3;

// A frame's values for `channels` channels (at most 32): raw value i at
// offset 2·i of the data block, baseline i at 2·n + 2·i, both big-endian;
// differ = raw − baseline for IC_type 0..7, baseline − raw for 8..13. Key
// flags are kept for IC_type 3..13.
[[nodiscard]] FrameRecord DecodeFrame(const link::TouchFrame& frame, int channels, int IC_type);

// A frame whose baselines are all 0 is no measurement and is dropped.
[[nodiscard]] bool AllBaselinesZero(const FrameRecord& shown, int channels);

// What the record keeps once the run has settled: a channel whose raw value
// or baseline is above 60000 is kept as 0, 0, 0.
[[nodiscard]] FrameRecord SettledRecord(const FrameRecord& shown, int channels);

}  // namespace workstation::debugger
