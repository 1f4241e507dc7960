// The transfer threads at the level of single reports: what goes to the
// adapter, which answers count, and which statuses the pages see.
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <vector>

#include "tests/workstation/link/link_harness.h"

namespace workstation::link {
namespace {

using common::hid::Report;
using test_support::MakeReport;
using enum common::wire::Command;
using namespace std::chrono_literals;

// Ramp counts up from 1 and wraps after 255, so Ramp(200) is 1..200.
std::vector<std::uint8_t> Ramp(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
  return bytes;
}

// An adapter that keeps what is written and answers reads from it.
std::vector<Report> FlashAdapter(const Report& in, std::vector<std::uint8_t>& flash) {
  // A read request whose count byte is not 0xFF asks for a block. The block number is taken
  // big-endian from bytes 3 and 4, and in[2] bytes starting at block*64 are copied into the answer
  // from index 1. Every other report, including the read header, gets a bare CMD_WRITE_FLASH
  // answer, which the tests use as an acceptance.
  if (in[1] == CMD_READ_FLASH && in[2] != 0xFF) {
    const std::size_t block = (std::size_t{in[3]} << 8) | in[4];
    Report answer{};
    for (std::size_t k = 0; k < in[2]; ++k) answer[1 + k] = flash[block * 64 + k];
    return {answer};
  }
  return {MakeReport({CMD_WRITE_FLASH})};
}

class TransferTest : public ::testing::TestWithParam<test_support::Via> {
 protected:
  void ServeFlash() {
    h_.peer->set_script([this](const Report& in) { return FlashAdapter(in, flash_); });
  }
  // At each start notice, the link is given the total and the image as its source. Read starts
  // also get read_ as their destination.
  void OnStart(std::uint32_t total) {
    h_.sink.on_send = [this, total](const LinkStatus& status) {
      h_.link->SetTransferTotal(total);
      h_.link->SetTransferSource(image_);
      if (status.code == ST_READ_START || status.code == ST_EE_READ_START) h_.link->SetTransferDestination(read_);
    };
  }

  test_support::LinkHarness h_{GetParam()};
  std::vector<std::uint8_t> image_ = Ramp(200);
  // read_ is filled with 0xFF, so any byte the read never wrote is easy to spot.
  std::vector<std::uint8_t> read_ = std::vector<std::uint8_t>(1024, 0xFF);
  std::vector<std::uint8_t> flash_ = std::vector<std::uint8_t>(0x10000, 0xFF);
};

// 100 bytes go as a header carrying the total in bytes 2..3, then 64 image bytes, then the
// remaining 36. In the last report everything from byte 37 on is 0xFF padding.
TEST_P(TransferTest, FlashWriteOfHundredBytesIsHeaderThenTwoPaddedReports) {
  h_.peer->set_script([](const Report&) { return std::vector<Report>{MakeReport({CMD_WRITE_FLASH})}; });
  OnStart(100);
  h_.link->StartFlashWrite();
  ASSERT_TRUE(h_.sink.WaitForLink(ST_WRITE_DONE));

  const auto sent = h_.peer->received();
  ASSERT_EQ(sent.size(), 3U);
  EXPECT_EQ(sent[0][1], CMD_WRITE_FLASH);
  EXPECT_EQ(sent[0][2], 0x00);
  EXPECT_EQ(sent[0][3], 100);
  EXPECT_TRUE(std::equal(image_.begin(), image_.begin() + 64, sent[1].begin() + 1)) << "no command code in data";
  EXPECT_TRUE(std::equal(image_.begin() + 64, image_.begin() + 100, sent[2].begin() + 1));
  EXPECT_TRUE(std::all_of(sent[2].begin() + 37, sent[2].end(), [](auto b) { return b == 0xFF; }));
  EXPECT_EQ(h_.sink.LinkCodes(), (std::vector<int>{ST_WRITE_START, ST_WRITE_STEP, ST_WRITE_STEP, ST_WRITE_DONE}));
  EXPECT_TRUE(h_.link->verify_after_write());
}

TEST_P(TransferTest, FlashReadOfSixtyFiveBytesAsksForTwoBlocksAndVerifies) {
  ServeFlash();
  OnStart(65);
  h_.link->StartFlashWrite();
  ASSERT_TRUE(h_.sink.WaitForLink(ST_WRITE_DONE));
  // The script does not store written data, so the test copies the first 65 image bytes into the
  // flash itself.
  std::copy_n(image_.begin(), 65, flash_.begin());  // what the adapter would have programmed
  h_.link->StartFlashRead();
  ASSERT_TRUE(h_.sink.WaitForLink(ST_READ_DONE));

  const auto sent = h_.peer->received();
  // The read sends a header {CMD_READ_FLASH, 0xFF, 0, 65}, then block 0 for 64 bytes, then block 1
  // for 1 byte. After it, routing returns to mode 0.
  const Report header = sent[sent.size() - 3];
  EXPECT_EQ(std::vector<int>(header.begin() + 1, header.begin() + 5), (std::vector<int>{CMD_READ_FLASH, 0xFF, 0, 65}));
  EXPECT_EQ(std::vector<int>(sent[sent.size() - 2].begin() + 1, sent[sent.size() - 2].begin() + 5),
            (std::vector<int>{CMD_READ_FLASH, 64, 0, 0}));
  EXPECT_EQ(std::vector<int>(sent.back().begin() + 1, sent.back().begin() + 5),
            (std::vector<int>{CMD_READ_FLASH, 1, 0, 1}));
  EXPECT_TRUE(std::equal(image_.begin(), image_.begin() + 65, read_.begin()));
  EXPECT_EQ(read_[65], 0xFF);
  EXPECT_FALSE(h_.link->verify_after_write()) << "a completed read ends the verification";
  EXPECT_EQ(h_.link->routing_mode(), 0);
}

// The read stops at the first block that differs and says where: the chip
// address, the byte written (0xFF past the end of the source) and the byte read.
TEST_P(TransferTest, ReadBackThatDiffersFromTheWrittenImageStopsAndSaysWhere) {
  struct Case {
    std::uint32_t total;
    std::uint32_t address;
    std::uint8_t chip_byte;
    ByteDifference difference;
  };
  // Ramp(200) puts 41 at address 40 and 131 at address 130. A total of 240 reaches past the
  // 200-byte source, so the byte written at address 220 is reported as 0xFF.
  for (const Case& c : {Case{64, 40, 0x28, {40, 41, 0x28}}, Case{200, 130, 0x00, {130, 131, 0x00}},
                        Case{240, 220, 0x00, {220, 0xFF, 0x00}}}) {
    SCOPED_TRACE(c.address);
    test_support::LinkHarness h(GetParam());
    std::vector<std::uint8_t> flash(0x10000, 0xFF);
    h.peer->set_script([&](const Report& in) { return FlashAdapter(in, flash); });
    h.sink.on_send = [&](const LinkStatus&) {
      h.link->SetTransferTotal(c.total);
      h.link->SetTransferSource(image_);  // 200 bytes: 1, 2, 3, …
      h.link->SetTransferDestination(read_);
    };
    h.link->StartFlashWrite();
    ASSERT_TRUE(h.sink.WaitForLink(ST_WRITE_DONE));
    // This stands in for a programmed chip with one byte altered at the chosen address.
    std::copy(image_.begin(), image_.end(), flash.begin());
    flash[c.address] = c.chip_byte;
    h.link->StartFlashRead();
    ASSERT_TRUE(h.sink.WaitForLink(ST_READ_CHECK_ERR));
    const LinkStatus last = h.sink.LinkStatuses().back();
    EXPECT_EQ(last.code, ST_READ_CHECK_ERR);
    EXPECT_EQ(last.difference, c.difference);
  }
}

// A read that follows a write compares with it only once: whichever way that
// read ends, the verification ends with it.
TEST_P(TransferTest, EveryEndOfAReadAfterAWriteEndsTheVerification) {
  struct Case {
    const char* name;
    std::optional<Report> header;  // the read's answers; none: lost
    std::optional<Report> block;
    int status;
  };
  // The header answer is chosen by in[2] being 0xFF. An all-zero block differs from Ramp and gives
  // ST_READ_CHECK_ERR. A header answered as a CMD_WRITE_FLASH 'V' report, or a block starting 0xAA
  // 0xBB 0xCC, gives ST_READ_CRC_ERR.
  const Report accepted = MakeReport({CMD_READ_FLASH});
  for (const Case& c : {
           Case{"read-back differs", accepted, Report{}, ST_READ_CHECK_ERR},
           Case{"header refused", MakeReport({CMD_WRITE_FLASH, 0, 0, 'V'}), std::nullopt, ST_READ_CRC_ERR},
           Case{"block marked bad", accepted, MakeReport({0xAA, 0xBB, 0xCC}), ST_READ_CRC_ERR},
           Case{"no answer", std::nullopt, std::nullopt, ST_TIMEOUT},
       }) {
    SCOPED_TRACE(c.name);
    test_support::LinkHarness h(GetParam());
    h.peer->set_script([&](const Report& in) {
      if (in[1] != CMD_READ_FLASH) return std::vector<Report>{MakeReport({CMD_WRITE_FLASH})};
      const std::optional<Report>& answer = in[2] == 0xFF ? c.header : c.block;
      if (answer) return std::vector<Report>{*answer};
      h.link->AnswerLost();  // the read gives up on it at once
      return std::vector<Report>{};
    });
    h.sink.on_send = [&](const LinkStatus&) {
      h.link->SetTransferTotal(64);
      h.link->SetTransferSource(image_);
      h.link->SetTransferDestination(read_);
    };
    h.link->StartFlashWrite();
    ASSERT_TRUE(h.sink.WaitForLink(ST_WRITE_DONE));
    // The write must set the verification flag before the read, otherwise the later false would
    // prove nothing.
    ASSERT_TRUE(h.link->verify_after_write());
    h.link->StartFlashRead();
    ASSERT_TRUE(h.sink.WaitForLink(c.status));
    EXPECT_FALSE(h.link->verify_after_write());
  }
}

TEST_P(TransferTest, DuringAReadEveryReportIsTheAnswer) {
  // The version answer arrives while a read runs: it is taken as block data,
  // not dispatched.
  h_.peer->set_script([](const Report& in) {
    return std::vector<Report>{in[2] == 0xFF ? MakeReport({CMD_READ_FLASH}) : MakeReport({CMD_GET_VERSION, 'V', 1})};
  });
  // With a total of 3, read_ gets answer bytes 1..3, which are {CMD_GET_VERSION, 'V', 1}. read_[3]
  // stays 0xFF, and no version status is raised.
  OnStart(3);
  h_.link->StartFlashRead();
  ASSERT_TRUE(h_.sink.WaitForLink(ST_READ_DONE));
  EXPECT_EQ(std::vector<int>(read_.begin(), read_.begin() + 4), (std::vector<int>{CMD_GET_VERSION, 'V', 1, 0xFF}));
  const auto codes = h_.sink.LinkCodes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), ST_VERSION_BAD), 0);
}

TEST_P(TransferTest, RefusalsEndTheTransfer) {
  struct Case {
    const char* name;
    Report answer;
    bool read;
    int status;
  };
  for (const Case& c : {
           Case{"write refused", MakeReport({CMD_WRITE_FLASH, 0, 0, 'V'}), false, ST_WRITE_CRC_ERR},
           Case{"read header refused", MakeReport({CMD_WRITE_FLASH, 0, 0, 'V'}), true, ST_READ_CRC_ERR},
           Case{"read block refused", MakeReport({0xAA, 0xBB, 0xCC}), true, ST_READ_CRC_ERR},
       }) {
    test_support::LinkHarness h(GetParam());
    // refuse_header is true when the refusal report itself starts with CMD_WRITE_FLASH. Headers
    // are then refused, and every other report is answered with the refusal too.
    const bool refuse_header = c.answer[1] == CMD_WRITE_FLASH;
    h.peer->set_script([&](const Report& in) {
      // A write header or a read header with count 0xFF is accepted unless headers are being
      // refused. Whatever follows gets c.answer.
      const bool header = in[1] == CMD_WRITE_FLASH || in[2] == 0xFF;
      return std::vector<Report>{header && !refuse_header ? MakeReport({CMD_WRITE_FLASH}) : c.answer};
    });
    h.sink.on_send = [&](const LinkStatus&) {
      h.link->SetTransferTotal(10);
      h.link->SetTransferDestination(read_);
    };
    c.read ? h.link->StartFlashRead() : h.link->StartFlashWrite();
    ASSERT_TRUE(h.sink.WaitForLink(c.status)) << c.name;
    EXPECT_EQ(h.sink.LinkCodes().back(), c.status) << c.name;
    // Every refusal has to leave the sink's last code as the refusal status and return routing to
    // mode 0.
    EXPECT_EQ(h.link->routing_mode(), 0) << c.name;
  }
}

// No script is set, so nothing answers. Each of the five 5 ms attempts sends the header again and
// raises ST_WRITE_START, which calls on_send again, and the fifth failure ends with ST_TIMEOUT.
TEST_P(TransferTest, FlashTransfersTryFiveTimesThenGiveUp) {
  test_support::LinkHarness h(GetParam(), {5ms, 5});
  h.sink.on_send = [&](const LinkStatus&) { h.link->SetTransferTotal(64); };
  h.link->StartFlashWrite();
  ASSERT_TRUE(h.sink.WaitForLink(ST_TIMEOUT));
  EXPECT_EQ(h.sink.LinkCodes(), (std::vector<int>{ST_WRITE_START, ST_WRITE_START, ST_WRITE_START, ST_WRITE_START,
                                                  ST_WRITE_START, ST_TIMEOUT}));
  ASSERT_TRUE(h.peer->WaitForReports(5)) << "over TCP the last header lands a moment after the time-out";
  EXPECT_EQ(h.peer->received().size(), 5U) << "each attempt starts again with the header";
}

// After a timed-out EEPROM read, routing is back at 0, so a version answer reaches the dispatcher
// and becomes ST_VERSION_OK instead of being taken as read data.
TEST_P(TransferTest, EepromReadThatTimedOutGivesAnswersBackToTheDispatcher) {
  test_support::LinkHarness h(GetParam(), {5ms, 5});
  std::vector<std::uint8_t> destination(1024);
  h.sink.on_send = [&](const LinkStatus&) { h.link->SetTransferDestination(destination); };
  h.link->StartEepromRead();
  ASSERT_TRUE(h.sink.WaitForLink(ST_TIMEOUT));
  EXPECT_EQ(h.link->routing_mode(), 0);

  h.peer->set_script([](const Report&) {
    return std::vector<Report>{MakeReport({CMD_GET_VERSION, 'V', 1, 0, 1, 1, 'a'})};
  });
  h.link->SendGetVersion();
  ASSERT_TRUE(h.sink.WaitForLink(ST_VERSION_OK));
  EXPECT_EQ(h.link->version_text(), "V1.0.1.1a");
}

// The header announces 1024 as the bytes 0x04 0x00, followed by 16 reports of 64 bytes. That makes
// 17 reports in all, with bytes 960..1023 in the last, and one ST_EE_STEP per data report.
TEST_P(TransferTest, EepromWriteAnnouncesAndSendsOneKilobyte) {
  std::vector<std::uint8_t> eeprom = Ramp(1024);
  h_.peer->set_script([](const Report&) { return std::vector<Report>{MakeReport({CMD_WRITE_EEPROM})}; });
  h_.sink.on_send = [&](const LinkStatus&) { h_.link->SetTransferSource(eeprom); };
  h_.link->StartEepromWrite();
  ASSERT_TRUE(h_.sink.WaitForLink(ST_EE_WRITE_DONE));

  const auto sent = h_.peer->received();
  ASSERT_EQ(sent.size(), 17U);
  EXPECT_EQ(std::vector<int>(sent[0].begin() + 1, sent[0].begin() + 4),
            (std::vector<int>{CMD_WRITE_EEPROM, 0x04, 0x00}));
  EXPECT_TRUE(std::equal(eeprom.begin() + 960, eeprom.end(), sent[16].begin() + 1));
  const auto codes = h_.sink.LinkCodes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), ST_EE_STEP), 16);
}

// Each answer carries the low byte of the request's block number at index 1 and 0x5A at index 64,
// so every 64-byte block can be recognised where it lands. With a total of 128, read_[128] is left
// at 0xFF, and the last request asks for 64 bytes.
TEST_P(TransferTest, EepromReadCopiesBlocksOfSixtyFour) {
  h_.peer->set_script([](const Report& in) {
    Report answer{};
    answer[1] = in[4];  // the block number, so each block is recognisable
    answer[64] = 0x5A;
    return std::vector<Report>{answer};
  });
  h_.sink.on_send = [&](const LinkStatus&) {
    h_.link->SetTransferTotal(128);
    h_.link->SetTransferDestination(read_);
  };
  h_.link->StartEepromRead();
  ASSERT_TRUE(h_.sink.WaitForLink(ST_EE_READ_DONE));
  EXPECT_EQ(read_[0], 0) << "the header's answer is not data";
  EXPECT_EQ(read_[63], 0x5A);
  EXPECT_EQ(read_[64], 1);
  EXPECT_EQ(read_[128], 0xFF);
  EXPECT_EQ(h_.peer->received().back()[2], 64);
}

INSTANTIATE_TEST_SUITE_P(Transports, TransferTest,
                         ::testing::Values(test_support::Via::kInProcess, test_support::Via::kTcp),
                         [](const auto& test) { return std::string(test_support::ViaName(test.param)); });

}  // namespace
}  // namespace workstation::link
