// Trim, checksum, hex dump and hex pairs: the figures a user compares with
// other tools and with earlier production files.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "common/hex/hex_dump.h"
#include "common/hex/hex_pair.h"
#include "common/hex/image_buffer.h"
#include "common/hex/image_checksum.h"

namespace common::hex {
namespace {

// Each character becomes one byte, so "abc" gives 0x61 0x62 0x63.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(ImageChecksum, KnownValues) {
  std::vector<std::uint8_t> ramp(4096);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint8_t>(i);
  const std::vector<std::uint8_t> erased(0x10000, 0xFF);

  // These values fit 0xFFFFFFFF minus the sum of each byte times its index: for "abc" that is
  // 1×0x62 + 2×0x63 = 0x128, giving 0xFFFFFED7; for 01 FF FF 02 it is 0xFF + 0x1FE + 6 = 0x303,
  // giving 0xFFFFFCFC.
  EXPECT_EQ(ImageChecksum(Bytes("abc")), 0xFFFFFED7U);
  EXPECT_EQ(ImageChecksum(std::vector<std::uint8_t>{0x55}), 0xFFFFFFFFU) << "the first byte has weight 0";
  EXPECT_EQ(ImageChecksum({}), 0xFFFFFFFFU);
  EXPECT_EQ(ImageChecksum(std::vector<std::uint8_t>{0x01, 0xFF, 0xFF, 0x02}), 0xFFFFFCFCU);
  EXPECT_EQ(ImageChecksum(ramp), 0xBEEE25DDU);
  EXPECT_EQ(ImageChecksum(erased), 0x807E80FFU) << "the weighted sum wraps at 32 bits";
}

TEST(TrimmedLength, StopsAtTheLastByteThatIsNotErased) {
  auto image = std::make_unique<ImageBuffer>();
  Erase(*image);
  (*image)[0] = 0x01;
  (*image)[3] = 0x02;

  struct Case {
    std::int32_t loader_result;
    std::uint32_t length;
  };
  // Only bytes below the loader result count, with the result clamped to the image: with bytes 0
  // and 3 set, a result of 3 sees only byte 0 and gives 1, both 0x10000 and 0x7FFFFFFF give 4, and
  // zero or negative results give 0.
  for (const auto& [loader_result, length] :
       {Case{8, 4}, Case{4, 4}, Case{3, 1}, Case{0, 0}, Case{-1, 0}, Case{0x10000, 4}, Case{0x7FFFFFFF, 4}}) {
    EXPECT_EQ(TrimmedLength(*image, loader_result), length) << "loader result " << loader_result;
  }
  (*image)[0] = 0xFF;
  (*image)[3] = 0xFF;
  EXPECT_EQ(TrimmedLength(*image, 0x10000), 0U) << "an all-0xFF image is empty";
  (*image)[0xFFFF] = 0;
  EXPECT_EQ(TrimmedLength(*image, 0x10000), 0x10000U);
}

TEST(HexDump, SixteenBytesALineWithAddresses) {
  std::vector<std::uint8_t> bytes(17);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{0xF0});
  // Each line starts with a five-digit address, and only a full line of sixteen gets the "\r\n";
  // the seventeenth byte opens a line without one.
  EXPECT_EQ(HexDump(bytes),
            "0x00000: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF \r\n"
            "0x00010: 00 ");
  std::string sixteen = "0x00000: ";
  for (int i = 0; i < 16; ++i) sixteen += "AB ";
  EXPECT_EQ(HexDump(std::vector<std::uint8_t>(16, 0xAB)), sixteen + "\r\n") << "a full last line keeps its line end";
  EXPECT_EQ(HexDump({}), "");
  // The second argument replaces the line end.
  EXPECT_EQ(HexDump(std::vector<std::uint8_t>{0x0C}, "\n"), "0x00000: 0C ");

  const std::string full = HexDump(std::vector<std::uint8_t>(0x10000, 0));
  EXPECT_EQ(full.substr(full.rfind("0x")), "0x0FFF0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \r\n");
}

TEST(HexPair, ConvertsEachCharacterOnItsOwn) {
  struct Case {
    char first, second;
    unsigned value;
  };
  // Each character counts on its own: digits as 0 to 9, letters A to Z as 10 to 35 in either case,
  // anything else as 0, so "ZZ" is 35×16+35 = 595.
  for (const auto& [first, second, value] :
       {Case{'0', '0', 0x00}, Case{'F', 'F', 0xFF}, Case{'a', 'b', 0xAB}, Case{'9', 'f', 0x9F}, Case{'G', '0', 16 * 16},
        Case{'Z', 'Z', 595}, Case{'z', '1', 35 * 16 + 1}, Case{':', '5', 5}, Case{' ', '\n', 0},
        Case{'\xB0', 'A', 10}}) {
    EXPECT_EQ(HexPair(first, second), value) << first << second;
  }
  // Only the low eight bits are kept: 595 - 512 = 83.
  EXPECT_EQ(HexPairByte('Z', 'Z'), 595 % 256);
}

}  // namespace
}  // namespace common::hex
