#pragma once

#include <array>
#include <cstdint>

#include "common/wire/adapter_wire.h"

namespace workstation::debugger {

// One frame's values per channel; entries from the run's channel count on
// are 0. The page keeps one per accepted frame, and shows one per frame.
struct FrameRecord {
  std::array<std::int32_t, common::wire::kMaxChannels> baseline{};
  std::array<std::int32_t, common::wire::kMaxChannels> raw{};
  std::array<std::int32_t, common::wire::kMaxChannels> differ{};
  std::uint32_t key_flags = 0;  // bit i: channel i touched; 0 for IC_type 0..2

  friend bool operator==(const FrameRecord&, const FrameRecord&) = default;
};

}  // namespace workstation::debugger
