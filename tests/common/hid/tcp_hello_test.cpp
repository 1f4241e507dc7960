/*
 * Checks the 16-byte hello: 'H','I','D','R','E','P','1' and a zero byte, then vendor, product and
 * release as little-endian 16-bit values, then two reserved bytes. The path is not carried, and
 * DecodeHello refuses any changed magic byte but ignores the reserved ones.
 */
#include "common/hid/tcp/tcp_hello.h"

#include <gtest/gtest.h>

namespace common::hid {
namespace {

TEST(TcpHello, LaysOutMagicAndLittleEndianIdentity) {
  const Hello expected{'H', 'I', 'D', 'R', 'E', 'P', '1', 0, 0x83, 0x04, 0x50, 0x57, 0x00, 0x02, 0, 0};
  EXPECT_EQ(EncodeHello({"ignored", 0x0483, 0x5750, 0x0200}), expected);
  EXPECT_EQ(DecodeHello(expected), (DeviceInfo{"", 0x0483, 0x5750, 0x0200}));
}

TEST(TcpHello, RefusesAnythingButTheMagic) {
  const Hello good = EncodeHello({"", 1, 2, 3});
  for (const std::size_t at : {0U, 6U, 7U}) {
    Hello bad = good;
    bad[at] ^= 0x20;
    EXPECT_EQ(DecodeHello(bad), std::nullopt) << "byte " << at;
  }
  Hello reserved_used = good;
  reserved_used[15] = 0x7F;
  EXPECT_EQ(DecodeHello(reserved_used), (DeviceInfo{"", 1, 2, 3})) << "reserved bytes are left for later use";
}

}  // namespace
}  // namespace common::hid
