// Opening an image with the updater's rules: what is accepted, and the
// message boxes of everything that is not.
#include "updater/core/firmware_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hex_text.h"
#include "tests/support/temp_dir.h"

namespace updater::core {
namespace {

using test_support::IntelHexRecord;

constexpr std::string_view kRefused = "暂不支持超过64k的文件！";

std::string Hex(const std::string& records) { return records + ":00000001FF\n"; }

TEST(FirmwareImage, LengthOrTheMessagesThatRefuseIt) {
  struct Case {
    const char* file;
    std::string bytes;  // nothing is written for a missing file
    std::uint32_t length;
    std::vector<std::string_view> boxes;
  };
  const std::vector<std::uint8_t> data{0xA0, 0xA1};
  const std::vector<Case> cases{
      {"full.bin", std::string(0x10000, '\x5A'), 0x10000, {}},
      {"over.bin", std::string(0x10001, '\x5A'), 0, {kRefused}},
      {"blank.bin", std::string(64, '\xFF'), 0, {kRefused}},
      {"FW.HEX", Hex(IntelHexRecord(0, 0, data)), 2, {}},
      // An extended address inside 64 KiB and a start address load; the data keeps its 16-bit address.
      {"linear.hex",
       Hex(IntelHexRecord(0, 4, std::vector<std::uint8_t>{0x00, 0x00}) + IntelHexRecord(0x8000, 0, data) +
           IntelHexRecord(0, 5, std::vector<std::uint8_t>{0, 0, 0x80, 0})),
       0x8002,
       {}},
      // Data an extended address moves past 0xFFFF would be written at 0 of the adapter's firmware.
      {"upper.hex",
       Hex(IntelHexRecord(0, 4, std::vector<std::uint8_t>{0x00, 0x02}) + IntelHexRecord(0, 0, data)),
       0,
       {kRefused}},
      {"segment.hex",
       Hex(IntelHexRecord(0, 2, std::vector<std::uint8_t>{0x10, 0x00}) + IntelHexRecord(0, 0, data)),
       0,
       {kRefused}},
      // Bytes past 0xFFFF would leave the buffer: the file is refused as empty.
      {"beyond.hex", Hex(IntelHexRecord(0xFFFF, 0, data)), 0, {kRefused}},
      {"bad-sum.hex", ":02000000A0A1FF\n:00000001FF\n", 0, {"打开的文件校验有错误！", kRefused}},
      {"no-end.hex", IntelHexRecord(0, 0, data), 0, {"文件不是HEX文件！", kRefused}},
      {"notes.txt", "hello", 0, {kRefused}},
      {"missing.hex", "", 0, {"文件打开错误！", kRefused}},
      {"missing.bin", "", 0, {"Bin文件打开错误!", kRefused}},
  };
  test_support::TempDir dir;
  for (const Case& c : cases) {
    const auto path = c.bytes.empty() ? dir / c.file : dir.Write(c.file, c.bytes);
    const OpenedImage image = OpenFirmwareImage(path);
    EXPECT_EQ(image.length, c.length) << c.file;
    EXPECT_EQ(image.message_boxes, c.boxes) << c.file;
    EXPECT_EQ(image.accepted(), c.length > 0) << c.file;
  }
}

TEST(FirmwareImage, DataKeepsItsAddressAndGapsStayErased) {
  test_support::TempDir dir;
  const std::vector<std::uint8_t> data{0x01, 0xFF, 0x02};
  const OpenedImage image = OpenFirmwareImage(dir.Write(
      "gap.hex", Hex(IntelHexRecord(0, 4, std::vector<std::uint8_t>{0x00, 0x00}) + IntelHexRecord(0x10, 0, data))));
  ASSERT_EQ(image.length, 0x13U);
  EXPECT_EQ((*image.buffer)[0x0F], 0xFF);
  EXPECT_EQ((*image.buffer)[0x10], 0x01);
  EXPECT_EQ((*image.buffer)[0x11], 0xFF);
  EXPECT_EQ((*image.buffer)[0x12], 0x02);
  EXPECT_EQ(image.OpenedLine(), "打开文件共19字节");
}

}  // namespace
}  // namespace updater::core
