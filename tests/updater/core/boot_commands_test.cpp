// The bootloader's commands to the byte: a bootloader written elsewhere reads
// exactly these reports.
#include "updater/core/boot_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace updater::core {
namespace {

using common::hid::Report;
using enum common::wire::BootCommand;
using common::wire::kBlockBytes;

// A report with every byte distinct, to see which bytes a command leaves.
Report Previous() {
  // Values count up from 0x80, so any byte a command writes shows as a change from this report.
  Report report;
  std::iota(report.begin(), report.end(), std::uint8_t{0x80});
  return report;
}

TEST(BootCommands, ConnectEraseAndFinishSetTwoBytesAndLeaveTheRest) {
  struct Case {
    const char* name;
    void (*put)(Report&);
    std::uint8_t command, parameter;
  };
  const Case cases[] = {
      {"connect", [](Report& out) { PutConnect(out); }, 0xE0, 0xAA},
      {"erase", [](Report& out) { PutErase(out); }, 0xE1, 0x40},
      {"finish complete", [](Report& out) { PutFinish(out, true); }, 0xE4, 1},
      {"finish abort", [](Report& out) { PutFinish(out, false); }, 0xE4, 0},
  };
  // Only bytes 1 and 2 may differ from the untouched report.
  for (const Case& c : cases) {
    Report out = Previous();
    c.put(out);
    Report expected = Previous();
    expected[1] = c.command;
    expected[2] = c.parameter;
    EXPECT_EQ(out, expected) << c.name;
  }
}

TEST(BootCommands, WriteCarriesPageRowHalfAndTheBlockPaddedWithErasedBytes) {
  struct Case {
    std::uint32_t offset;
    std::uint8_t page, row, half;
  };
  // The cases fit page = offset / 0x400, row = (offset / 0x40) % 16 and half = (offset / 0x20) %
  // 2; for example, 0x1FE0 gives page 7, row 15, half 1.
  const Case cases[] = {{0x0000, 0, 0, 0}, {0x0020, 0, 0, 1},  {0x0040, 0, 1, 0},
                        {0x0400, 1, 0, 0}, {0x1FE0, 7, 15, 1}, {0xFFE0, 63, 15, 1}};
  std::array<std::uint8_t, kBlockBytes> block;
  // Block bytes count up from 1, so none of them equals the 0xFF padding.
  std::iota(block.begin(), block.end(), std::uint8_t{1});
  for (const Case& c : cases) {
    Report out = Previous();
    PutWrite(out, c.offset, block);
    EXPECT_EQ(out[0], Previous()[0]) << "the report id is the link's business";
    EXPECT_EQ(out[1], 0xE2);
    EXPECT_EQ(out[2], c.page) << c.offset;
    EXPECT_EQ(out[3], c.row) << c.offset;
    EXPECT_EQ(out[4], c.half) << c.offset;
    EXPECT_TRUE(std::equal(block.begin(), block.end(), out.begin() + 5));
    // Bytes 5 to 36 hold the 32-byte block, and everything after it must be 0xFF.
    EXPECT_TRUE(std::all_of(out.begin() + 37, out.end(), [](std::uint8_t b) { return b == 0xFF; }));
  }
}

TEST(BootCommands, OnlyAnExactEchoOfBytesTwoToThirtySixCounts) {
  Report sent = common::hid::ErasedReport();
  std::array<std::uint8_t, kBlockBytes> block{};
  PutWrite(sent, 0x1FE0, block);
  Report echo{};
  echo[1] = BOOT_WRITE_ECHO;
  // The echo copies bytes 2 to 36 (page, row, half and block) under the echo command code.
  std::copy(sent.begin() + 2, sent.begin() + 37, echo.begin() + 2);
  EXPECT_TRUE(IsExactEcho(sent, echo));

  Report beyond = echo;
  beyond[37] ^= 0xFF;
  beyond[64] ^= 0xFF;
  EXPECT_TRUE(IsExactEcho(sent, beyond)) << "bytes after the block are not compared";

  struct Change {
    std::size_t at;
    std::uint8_t mask;
  };
  // A changed code byte, a changed page, row or half, or a change to the first or last block byte
  // each spoils the echo.
  for (const Change change :
       {Change{1, 0x07}, Change{2, 0x01}, Change{3, 0x01}, Change{4, 0x01}, Change{5, 0x80}, Change{36, 0x01}}) {
    Report wrong = echo;
    wrong[change.at] ^= change.mask;
    EXPECT_FALSE(IsExactEcho(sent, wrong)) << "R[" << change.at << "]";
  }
}

}  // namespace
}  // namespace updater::core
