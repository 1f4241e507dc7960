#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/hid/report.h"

namespace sim {

// How the target chip packs its touch frames. Each chip's firmware has one
// family; family B switches to 32-bit key flags once its channels no longer
// fit in 24 bits.
enum class TouchFamily { kA, kB, kC };
enum class FrameLayout {
  kA,  // AE AE, data, two free bytes, FF FF; no parity, length or key flags
  kB,  // AE, data, parity, length, 24-bit key flags, FF
  kC,  // AE, data, parity, length, 32-bit key flags, FF
};

[[nodiscard]] TouchFamily TouchFamilyOf(int IC_type);
[[nodiscard]] FrameLayout LayoutFor(TouchFamily family, int channels);

// One frame's channel values as the chip measured them.
struct TouchSample {
  std::vector<std::uint16_t> raw;       // one per channel
  std::vector<std::uint16_t> baseline;  // one per channel
  std::uint32_t key_flags = 0;          // bit i: channel i is touched

  friend bool operator==(const TouchSample&, const TouchSample&) = default;
};

// The whole frame: raw values then baselines, big-endian, wrapped in the
// layout's markers and trailer. `bad_parity` inverts the parity byte.
[[nodiscard]] std::vector<std::uint8_t> EncodeFrame(FrameLayout layout, const TouchSample& sample, bool bad_parity);

// Cuts a frame into 0xB3 reports of 60 frame bytes each, every one carrying
// its index and the frame's total length.
void AppendFragments(std::span<const std::uint8_t> frame, std::vector<common::hid::Report>& out);

}  // namespace sim
