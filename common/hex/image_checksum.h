#pragma once

#include <cstdint>
#include <span>

namespace common::hex {

// The 32-bit image checksum shown after every load and used in production
// file names: each byte weighted by its own address, summed with wrap-around,
// folded twice by adding the upper half, then inverted.
[[nodiscard]] std::uint32_t ImageChecksum(std::span<const std::uint8_t> image);

}  // namespace common::hex
