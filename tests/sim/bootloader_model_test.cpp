// The bootloader's side of a firmware update: connect, erase, 32-byte writes
// echoed back and kept at the offset the host names, finish.
#include "sim/bootloader_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "common/wire/bootloader_wire.h"
#include "tests/sim/host_reports.h"

namespace sim {
namespace {

using common::hid::Report;
namespace wire = common::wire;

// The bootloader may stay silent, which gives nullopt. More than one answer fails the test.
std::optional<Report> Send(BootloaderModel& bootloader, const Report& report) {
  std::vector<Report> answers;
  bootloader.Handle(report, answers);
  EXPECT_LE(answers.size(), 1U);
  if (answers.empty()) return std::nullopt;
  return answers.front();
}

// BOOT_WRITE for the block at `address` as the updater builds it.
Report WriteBlock(std::size_t address, std::uint8_t first_byte) {
  // Byte 0 is cleared, and bytes past the block keep the erased report's filler.
  Report report = common::hid::ErasedReport();
  report[0] = 0;
  report[1] = wire::BOOT_WRITE;
  // The address splits into page (address >> 10), row (bits 6 to 9) and half (bit 5). For example,
  // 0x1FE0 gives page 7, row 15, half 1, and 0xFFE0 gives page 63, row 15, half 1. Bits 0 to 4 are
  // dropped, so addresses are 32-byte aligned.
  report[2] = static_cast<std::uint8_t>(address >> 10);
  report[3] = static_cast<std::uint8_t>((address >> 6) & 0x0F);
  report[4] = static_cast<std::uint8_t>((address >> 5) & 1);
  // The block's data bytes run from byte 5, first_byte upward.
  for (std::size_t i = 0; i < wire::kBlockBytes; ++i) report[5 + i] = static_cast<std::uint8_t>(first_byte + i);
  return report;
}

TEST(Bootloader, ConnectEraseFinish) {
  BootloaderModel bootloader;
  // 0xE0 opens the connection. Only the right key byte, 0xAA here, gets an answer.
  EXPECT_FALSE(Send(bootloader, HostReport(0xE0, {0xAB}))) << "a connect without its key is not answered";
  EXPECT_EQ(Send(bootloader, HostReport(0xE0, {0xAA}))->at(1), 0xE0);
  // Writes a block at offset 0 so that the refused erase has something it must leave alone.
  Send(bootloader, WriteBlock(0, 0x10));

  const Report refused = *Send(bootloader, HostReport(wire::BOOT_ERASE, {0x41}));
  EXPECT_EQ(refused[1], wire::BOOT_ERASE);
  EXPECT_NE(refused[2], 1) << "an erase without its key erases nothing";
  EXPECT_EQ(bootloader.image()[0], 0x10);

  const Report erased = *Send(bootloader, HostReport(wire::BOOT_ERASE, {wire::kEraseKey}));
  EXPECT_EQ(erased[2], 1);
  // The keyed erase leaves all 0x10000 bytes at 0xFF.
  EXPECT_EQ(bootloader.image(), std::vector<std::uint8_t>(0x10000, 0xFF));

  EXPECT_EQ(Send(bootloader, HostReport(wire::BOOT_FINISH, {1}))->at(1), wire::BOOT_FINISH);
  // 0x7F, the code the adapter answers its version request with, gets no answer from the
  // bootloader.
  EXPECT_FALSE(Send(bootloader, HostReport(0x7F))) << "the adapter's commands mean nothing here";
}

TEST(Bootloader, WriteIsEchoedAndKeptAtPageRowAndHalf) {
  // Covers the first block, the second half of row 0, the last block of page 7 and the last block
  // of the image.
  for (const std::size_t address : {std::size_t{0}, std::size_t{0x20}, std::size_t{0x1FE0}, std::size_t{0xFFE0}}) {
    BootloaderModel bootloader;
    const Report command = WriteBlock(address, 0xA0);
    const Report echo = *Send(bootloader, command);
    EXPECT_EQ(echo[1], wire::BOOT_WRITE_ECHO);
    // The echo repeats bytes 2 to 36, which are the three address bytes and the 32 data bytes.
    EXPECT_TRUE(std::equal(command.begin() + 2, command.begin() + 37, echo.begin() + 2)) << "address " << address;
    const auto& image = bootloader.image();
    const auto kept = image.begin() + static_cast<std::ptrdiff_t>(address);
    EXPECT_TRUE(std::equal(command.begin() + 5, command.begin() + 37, kept)) << "address " << address;
    // The ramp 0xA0 to 0xBF holds no 0xFF, so exactly 32 bytes differ from erased.
    EXPECT_EQ(std::count(image.begin(), image.end(), 0xFF), 0x10000 - 32) << "nothing else written";
  }
}

TEST(Bootloader, BlockOutsideTheImageIsNotEchoed) {
  BootloaderModel bootloader;
  // Each case pushes one field one past its largest value: page 63, row 15 or half 1.
  for (const auto& [page, row, half] : {std::tuple{64, 0, 0}, std::tuple{0, 16, 0}, std::tuple{0, 0, 2}}) {
    Report command = WriteBlock(0, 0x01);
    command[2] = static_cast<std::uint8_t>(page);
    command[3] = static_cast<std::uint8_t>(row);
    command[4] = static_cast<std::uint8_t>(half);
    const Report answer = *Send(bootloader, command);
    EXPECT_EQ(answer[1], wire::BOOT_WRITE_ECHO);
    // The answer keeps the echo code, but its content differs from the command.
    EXPECT_FALSE(std::equal(command.begin() + 2, command.begin() + 37, answer.begin() + 2));
  }
  EXPECT_EQ(bootloader.image(), std::vector<std::uint8_t>(0x10000, 0xFF));
}

}  // namespace
}  // namespace sim
