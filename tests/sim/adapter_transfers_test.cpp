// Images moving through the adapter in 64-byte reports, driven the way the
// host drives them: a header with the byte count, then data reports without
// a command code (writes) or block requests (reads).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/wire/adapter_wire.h"
#include "sim/adapter_model.h"
#include "tests/sim/host_reports.h"

namespace sim {
namespace {

using common::hid::Report;
namespace wire = common::wire;

// Each byte is the previous plus one, wrapping modulo 256 through the cast, so Ramp(3, 0xFE) gives
// 0xFE, 0xFF, 0x00.
std::vector<std::uint8_t> Ramp(std::size_t size, std::uint8_t first = 0) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

class Transfers : public ::testing::Test {
 protected:
  // Exactly one answer is expected per report. When none comes, a zero report is returned so that
  // callers can still index it while the EXPECT records the failure.
  Report Send(const Report& report) {
    std::vector<Report> answers;
    adapter_.Handle(report, answers);
    EXPECT_EQ(answers.size(), 1U) << "report starting 0x" << std::hex << int{report[1]};
    return answers.empty() ? Report{} : answers.front();
  }

  // Returns the answers to the header and to every data report.
  std::vector<Report> Write(std::uint8_t code, const std::vector<std::uint8_t>& image) {
    // The header carries the byte count big-endian in bytes 2 and 3, so 100 becomes {0, 100} and
    // 300 becomes {1, 44}. High keeps only 8 bits, so the image must be shorter than 65536 bytes.
    std::vector<Report> answers{Send(HostReport(code, {High(image.size()), Low(image.size())}))};
    // Each data report takes at most 64 bytes, so 100 bytes go out as 64 then 36, and three
    // answers come back. An empty image sends only the header.
    for (std::size_t done = 0; done < image.size(); done += 64) {
      const std::size_t piece = std::min<std::size_t>(64, image.size() - done);
      answers.push_back(Send(DataReport(std::span(image).subspan(done, piece))));
    }
    return answers;
  }

  // Byte 2 holds the byte count and bytes 3 and 4 hold the block index big-endian. The count is
  // cut to 8 bits, which lets tests pass 0 or 65 unchanged.
  Report Block(std::uint8_t code, std::size_t count, std::size_t block) {
    return Send(HostReport(code, {static_cast<std::uint8_t>(count), High(block), Low(block)}));
  }

  // A read as the host runs it: the header, then one request per 64 bytes.
  std::vector<std::uint8_t> Read(std::uint8_t code, std::size_t total) {
    // A read header has 0xFF in byte 2 and the total in bytes 3 and 4. Its answer is dropped, but
    // Send still checks that one came.
    Send(HostReport(code, {0xFF, High(total), Low(total)}));
    std::vector<std::uint8_t> bytes;
    // Block numbers go up by one per 64 bytes, so a 100-byte read asks block 0 for 64 bytes and
    // block 1 for 36.
    for (std::size_t done = 0, block = 0; done < total; done += 64, ++block) {
      const std::size_t count = std::min<std::size_t>(64, total - done);
      const Report answer = Block(code, count, block);
      // Data starts at byte 1 of the answer. Only `count` bytes are kept, so the 0xFF filler of a
      // short block is left out.
      bytes.insert(bytes.end(), answer.begin() + 1, answer.begin() + 1 + static_cast<std::ptrdiff_t>(count));
    }
    return bytes;
  }

  // value() throws if the list does not parse, which ends the test, and the error text is dropped.
  static Faults FaultsFrom(std::string_view list) {
    std::string error;
    return ParseFaults(list, error).value();
  }

  // Starts with default Faults, the same value an empty fault list parses to. Tests that need
  // faults assign a new model.
  AdapterModel adapter_{3, {}};
};

TEST_F(Transfers, FlashWriteOfHundredBytesAndItsBlocks) {
  const auto image = Ramp(100, 0x20);
  const auto answers = Write(wire::CMD_WRITE_FLASH, image);
  ASSERT_EQ(answers.size(), 3U) << "header, 64 bytes, 36 bytes";
  for (const Report& answer : answers) {
    EXPECT_EQ(answer[1], wire::CMD_WRITE_FLASH);
    // A refusal would show as kRefused in byte 4 of any answer.
    EXPECT_NE(answer[4], wire::kRefused);
  }
  EXPECT_FALSE(adapter_.ExpectsData()) << "the count is reached";
  EXPECT_EQ(std::vector(adapter_.chip().flash.begin(), adapter_.chip().flash.begin() + 100), image);
  EXPECT_EQ(adapter_.chip().flash[100], 0xFF) << "the filler of the last report is no data";

  EXPECT_EQ(Send(HostReport(wire::CMD_READ_FLASH, {0xFF, 0, 100}))[1], wire::CMD_WRITE_FLASH)
      << "the read header is acknowledged like a write";
  // Block 0 holds image bytes 0 to 63 in answer bytes 1 to 64, so a Report is 65 bytes long.
  const Report first = Block(wire::CMD_READ_FLASH, 64, 0);
  EXPECT_EQ(std::vector(first.begin() + 1, first.end()), std::vector(image.begin(), image.begin() + 64));
  // Block 1 starts at image byte 64, and its 36 bytes fill answer bytes 1 to 36.
  const Report second = Block(wire::CMD_READ_FLASH, 36, 1);
  EXPECT_EQ(std::vector(second.begin() + 1, second.begin() + 37), std::vector(image.begin() + 64, image.end()));
  EXPECT_EQ(std::vector(second.begin() + 37, second.end()), std::vector<std::uint8_t>(28, 0xFF));
}

TEST_F(Transfers, DataThatLooksLikeCommandsIsData) {
  std::vector<std::uint8_t> image(128, 0);
  // Each value sits at the start of a data report, in byte 1 where a command code would go.
  image[0] = wire::CMD_GET_VERSION;
  image[64] = wire::CMD_DEBUG_RESUME;
  EXPECT_TRUE(adapter_.ExpectsData() == false);
  const auto answers = Write(wire::CMD_WRITE_FLASH, image);
  // Neither the version nor the resume answer appears, so both pieces were stored as data.
  for (const Report& answer : answers) EXPECT_EQ(answer[1], wire::CMD_WRITE_FLASH);
  EXPECT_EQ(Read(wire::CMD_READ_FLASH, 128), image);
  EXPECT_EQ(Send(HostReport(wire::CMD_GET_VERSION))[1], wire::CMD_GET_VERSION) << "commands again";
}

TEST_F(Transfers, WriteStartsOverWhenTheHostRepeatsTheHeader) {
  const auto stale = Ramp(128, 0x80);
  const auto image = Ramp(128, 0x00);
  // Only the first of the two data reports follows this header before the host starts again.
  Send(HostReport(wire::CMD_WRITE_FLASH, {0, 128}));
  Send(DataReport(std::span(stale).first(64)));  // its answer got lost; the host retries from the header
  Write(wire::CMD_WRITE_FLASH, image);
  // Had the stale report kept its place, bytes 0 to 63 would read 0x80 upward.
  EXPECT_EQ(Read(wire::CMD_READ_FLASH, 128), image);
}

TEST_F(Transfers, EmptyWriteLeavesNoTransferOpen) {
  // A count of 0 is acknowledged and opens no transfer, so the next report is read as a command.
  EXPECT_EQ(Send(HostReport(wire::CMD_WRITE_FLASH, {0, 0}))[1], wire::CMD_WRITE_FLASH);
  EXPECT_FALSE(adapter_.ExpectsData());
}

TEST_F(Transfers, RequestsOutsideTheMemoryAreRefused) {
  struct Case {
    std::uint8_t code;
    std::size_t count, block;
  };
  // Block 1024 with 64 bytes starts at 65536, just past a 64 KiB flash. A count of 0 or 65 is no
  // size a 64-byte block can answer. EEPROM block 512 starts at 32768, past the 0x8000 bytes of
  // EEPROM.
  for (const auto& [code, count, block] : {Case{wire::CMD_READ_FLASH, 64, 1024}, Case{wire::CMD_READ_FLASH, 0, 0},
                                           Case{wire::CMD_READ_FLASH, 65, 0}, Case{wire::CMD_READ_EEPROM, 64, 512}}) {
    const Report answer = Block(code, count, block);
    // A refusal is recognized by the kReadRefused bytes starting at byte 1 of the answer.
    EXPECT_TRUE(std::equal(std::begin(wire::kReadRefused), std::end(wire::kReadRefused), answer.begin() + 1))
        << "count " << count << " block " << block;
  }
  // Block 1023 covers bytes 65472 to 65535. Nothing was written there, so its first byte reads as
  // erased.
  EXPECT_EQ(Block(wire::CMD_READ_FLASH, 64, 1023)[1], 0xFF) << "the last block is inside";
}

TEST_F(Transfers, EepromWriteAndReadBack) {
  const auto data = Ramp(1024, 0x05);
  const auto answers = Write(wire::CMD_WRITE_EEPROM, data);
  // 1024 bytes take 16 data reports plus the header.
  ASSERT_EQ(answers.size(), 17U);
  for (const Report& answer : answers) EXPECT_EQ(answer[1], wire::CMD_WRITE_EEPROM);
  EXPECT_EQ(Read(wire::CMD_READ_EEPROM, 1024), data);
  // Byte 1024, just past the written range, keeps its 0xFF.
  EXPECT_EQ(adapter_.chip().eeprom[1024], 0xFF);
  EXPECT_EQ(adapter_.chip().flash[0], 0xFF) << "EEPROM data stays out of the flash";
}

TEST_F(Transfers, RefuseFlashFaultRefusesWriteAndReadHeaders) {
  adapter_ = AdapterModel(3, FaultsFrom("refuse-flash"));
  // The refusal is marked in byte 4 of the header's answer.
  EXPECT_EQ(Send(HostReport(wire::CMD_WRITE_FLASH, {0, 100}))[4], wire::kRefused);
  EXPECT_FALSE(adapter_.ExpectsData()) << "a refused write takes no data";
  const Report read = Send(HostReport(wire::CMD_READ_FLASH, {0xFF, 0, 100}));
  // A read header acknowledged like a write also shows its refusal in byte 4.
  EXPECT_EQ(read[1], wire::CMD_WRITE_FLASH);
  EXPECT_EQ(read[4], wire::kRefused);
  EXPECT_EQ(Send(HostReport(wire::CMD_GET_VERSION))[1], wire::CMD_GET_VERSION);
}

TEST_F(Transfers, CorruptReadFaultInvertsOneByteOnItsWayOut) {
  adapter_ = AdapterModel(3, FaultsFrom("corrupt-read:0x41"));
  const auto image = Ramp(128, 0x10);
  Write(wire::CMD_WRITE_FLASH, image);
  auto expected = image;
  // 0x41 is byte 1 of block 1. Its value 0x10 + 0x41 = 0x51 is expected to read as 0xAE.
  expected[0x41] ^= 0xFF;
  EXPECT_EQ(Read(wire::CMD_READ_FLASH, 128), expected);
  EXPECT_EQ(adapter_.chip().flash[0x41], image[0x41]) << "the chip holds the right byte";
  // The EEPROM was never written, so a true read at the same offset gives 0xFF.
  EXPECT_EQ(Read(wire::CMD_READ_EEPROM, 128)[0x41], 0xFF) << "the EEPROM reads true";
}

}  // namespace
}  // namespace sim
