/*
 * Builds and checks the 16-byte hello. The magic fills bytes 0 to 7, and the vendor id, product id
 * and version go little-endian at offsets 8, 10 and 12. Bytes 14 and 15 stay zero from
 * value-initialisation when encoding and are ignored when decoding.
 */
#include "common/hid/tcp/tcp_hello.h"

#include <algorithm>
#include <string_view>

namespace common::hid {
namespace {

// The explicit length 8 keeps the trailing zero byte. The literal alone would give a 7-character
// view.
constexpr std::string_view kMagic{"HIDREP1\0", 8};

void PutLittleEndian(Hello& hello, std::size_t at, std::uint16_t value) {
  hello[at] = static_cast<std::uint8_t>(value & 0xFF);
  hello[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t GetLittleEndian(std::span<const std::uint8_t, kHelloSize> hello, std::size_t at) {
  // The high byte is promoted to int before the shift: bytes 0x34, 0x12 give 0x1234.
  return static_cast<std::uint16_t>(hello[at] | hello[at + 1] << 8);
}

}  // namespace

Hello EncodeHello(const DeviceInfo& identity) {
  // Value-initialised, so the reserved bytes are zero.
  Hello hello{};
  std::copy(kMagic.begin(), kMagic.end(), hello.begin());
  PutLittleEndian(hello, 8, identity.vendor_id);
  PutLittleEndian(hello, 10, identity.product_id);
  PutLittleEndian(hello, 12, identity.version);
  return hello;
}

std::optional<DeviceInfo> DecodeHello(std::span<const std::uint8_t, kHelloSize> hello) {
  if (!std::equal(kMagic.begin(), kMagic.end(), hello.begin(),
                  [](char expected, std::uint8_t got) { return static_cast<std::uint8_t>(expected) == got; })) {
    return std::nullopt;
  }
  DeviceInfo identity;
  identity.vendor_id = GetLittleEndian(hello, 8);
  identity.product_id = GetLittleEndian(hello, 10);
  identity.version = GetLittleEndian(hello, 12);
  return identity;
}

}  // namespace common::hid
