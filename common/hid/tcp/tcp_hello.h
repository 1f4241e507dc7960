#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "common/hid/report.h"

namespace common::hid {

// What the device side of a TCP report connection sends first: "HIDREP1" and
// a zero byte, then vendor id, product id and version as little-endian 16-bit
// numbers and two reserved zero bytes. Every later message in either
// direction is one whole report.
inline constexpr std::size_t kHelloSize = 16;
using Hello = std::array<std::uint8_t, kHelloSize>;

[[nodiscard]] Hello EncodeHello(const DeviceInfo& identity);

// The identity a hello presents (path left empty); nullopt when the magic
// text is wrong, so that a stray server is not taken for an adapter. The
// reserved bytes are not checked, leaving them free for later use.
[[nodiscard]] std::optional<DeviceInfo> DecodeHello(std::span<const std::uint8_t, kHelloSize> hello);

}  // namespace common::hid
