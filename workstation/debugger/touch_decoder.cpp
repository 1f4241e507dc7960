/*
 * Turns a link touch frame into a FrameRecord and judges the record afterwards. DecodeFrame reads
 * raw values and baselines as big-endian pairs and derives differ from the chip's count direction.
 * AllBaselinesZero tells a frame that carries no measurement, and SettledRecord zeroes the
 * channels that are out of range. Each function clamps the channel count to 0..kMaxChannels
 * through Bounded before any loop.
 */
#include "workstation/debugger/touch_decoder.h"

#include <algorithm>

#include "workstation/shell/chip_catalogue.h"

namespace workstation::debugger {
namespace {

constexpr std::int32_t kHighestPlausible = 60000;

// Bytes 0x12, 0x34 give 0x1234 = 4660. The result lies in 0..65535, so it is never negative.
std::int32_t BigEndian16(const std::uint8_t* bytes) { return (bytes[0] << 8) | bytes[1]; }

std::size_t Bounded(int channels) {
  return static_cast<std::size_t>(std::clamp(channels, 0, static_cast<int>(common::wire::kMaxChannels)));
}

}  // namespace

FrameRecord DecodeFrame(const link::TouchFrame& frame, int channels, int IC_type) {
  const std::size_t n = Bounded(channels);
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  // An IC_type with no catalogue entry counts as rising, giving differ = raw − baseline, and keeps
  // no key flags.
  const bool falling = chip != nullptr && chip->debug.touch_lowers_count;
  FrameRecord shown;
  for (std::size_t i = 0; i < n; ++i) {
    shown.raw[i] = BigEndian16(&frame.data[2 * i]);
    shown.baseline[i] = BigEndian16(&frame.data[2 * n + 2 * i]);
    // For raw 900 and baseline 1000, a falling chip gives 100 and any other chip gives −100.
    shown.differ[i] = falling ? shown.baseline[i] - shown.raw[i] : shown.raw[i] - shown.baseline[i];
  }
  if (chip != nullptr && shell::CarriesKeyFlags(chip->debug.frames)) shown.key_flags = frame.key_flags;
  return shown;
}

bool AllBaselinesZero(const FrameRecord& shown, int channels) {
  const auto baselines = shown.baseline.begin();
  return std::all_of(baselines, baselines + static_cast<std::ptrdiff_t>(Bounded(channels)),
                     [](std::int32_t value) { return value == 0; });
}

FrameRecord SettledRecord(const FrameRecord& shown, int channels) {
  FrameRecord kept = shown;
  for (std::size_t i = 0; i < Bounded(channels); ++i) {
    // All three values are zeroed together, so the kept differ never disagrees with the kept raw
    // value and baseline.
    if (kept.raw[i] > kHighestPlausible || kept.baseline[i] > kHighestPlausible) {
      kept.raw[i] = kept.baseline[i] = kept.differ[i] = 0;
    }
  }
  return kept;
}

}  // namespace workstation::debugger
