// The link against the simulated adapter, which was written from the
// adapter's side of the protocol: whole transfers, faults and touch frames,
// in process and over TCP.
#include "tests/support/sim_link.h"

#include <gtest/gtest.h>

#include <numeric>

namespace workstation::link {
namespace {

using test_support::SimLink;
using test_support::Via;
using enum common::wire::Command;
using namespace std::chrono_literals;

// Open builds the simulated adapter with the given faults and timings. It fills a 1000-byte page
// image with 3, 4, 5, …, wrapping after 255, and returns only after discovery has ended in
// ST_DEVICE_FOUND.
class SimLinkTest : public ::testing::TestWithParam<Via> {
 protected:
  std::unique_ptr<SimLink> Open(sim::SimOptions options, LinkTimings timings = {250ms, 5}) {
    auto sim = std::make_unique<SimLink>(GetParam(), options, timings);
    sim->page().image.resize(1000);
    std::iota(sim->page().image.begin(), sim->page().image.end(), std::uint8_t{3});
    sim->link().Discover();
    EXPECT_EQ(sim->page().WaitForEnd(), ST_DEVICE_FOUND);
    return sim;
  }
};

// After the write and the read, the simulated flash and the read-back both have to match the image
// byte for byte.
TEST_P(SimLinkTest, VersionThenWriteAndVerifiedReadBack) {
  const auto sim = Open({});
  sim->link().SendGetVersion();
  EXPECT_EQ(sim->page().WaitForEnd(), ST_VERSION_OK);
  EXPECT_EQ(sim->link().version_text(), "V1.0.1.1a");

  sim->link().StartFlashWrite();
  ASSERT_EQ(sim->page().WaitForEnd(), ST_WRITE_DONE);
  sim->link().StartFlashRead();
  ASSERT_EQ(sim->page().WaitForEnd(), ST_READ_DONE);
  const auto flash = sim->adapter().Flash();
  EXPECT_TRUE(std::equal(sim->page().image.begin(), sim->page().image.end(), flash.begin()));
  EXPECT_TRUE(std::equal(sim->page().image.begin(), sim->page().image.end(), sim->page().read_back.begin()));
}

// Each fault string is parsed and installed before the link opens. A write_end of -1 means the
// case checks only the version answer, and a read_end of -1 means no read follows the write.
TEST_P(SimLinkTest, AdapterFaultsReachThePageAsTheirStatuses) {
  struct Case {
    const char* faults;
    int write_end;
    int read_end;  // -1: no read
  };
  for (const Case& c : {
           Case{"refuse-flash", ST_WRITE_CRC_ERR, -1}, Case{"corrupt-read:0x123", ST_WRITE_DONE, ST_READ_CHECK_ERR},
           Case{"bad-version", -1, -1}, Case{"drop:5", ST_WRITE_DONE, ST_READ_DONE},  // a lost answer costs one attempt
       }) {
    std::string error;
    sim::SimOptions options;
    // The parse result is dereferenced directly, so every string in the table has to parse.
    options.faults = *sim::ParseFaults(c.faults, error);
    const auto sim = Open(options);
    if (c.write_end < 0) {
      sim->link().SendGetVersion();
      EXPECT_EQ(sim->page().WaitForEnd(), ST_VERSION_BAD) << c.faults;
      continue;
    }
    sim->link().StartFlashWrite();
    EXPECT_EQ(sim->page().WaitForEnd(), c.write_end) << c.faults;
    if (c.read_end < 0) continue;
    sim->link().StartFlashRead();
    EXPECT_EQ(sim->page().WaitForEnd(), c.read_end) << c.faults;
  }
}

// With a 10 ms answer time, losing the adapter during the write ends it with ST_TIMEOUT, not with
// a CRC or done status.
TEST_P(SimLinkTest, AnAdapterThatGoesAwayEndsTheTransferWithATimeOut) {
  std::string error;
  sim::SimOptions options;
  options.faults = *sim::ParseFaults("disconnect:3", error);
  const auto sim = Open(options, {10ms, 5});
  sim->link().StartFlashWrite();
  EXPECT_EQ(sim->page().WaitForEnd(), ST_TIMEOUT);
}

// The chip is set in both the simulated adapter and the shared state, so the link decodes frames
// for chip 11 with 20 channels. The wait is for six debug statuses: DS_STARTED followed by five
// frames.
TEST_P(SimLinkTest, StreamedTouchFramesArriveWholeAndDecoded) {
  sim::SimOptions options;
  options.chip = 11;
  options.channels = 20;
  options.frame_interval_us = 500;
  const auto sim = Open(options);
  sim->state().IC_type = 11;
  sim->link().SendDebugStart(11);
  sim->link().SendDebugResume(20);
  const auto statuses = sim->page().WaitForDebug(6);
  ASSERT_EQ(statuses.size(), 6U);
  EXPECT_EQ(statuses[0].code, DS_STARTED);
  for (std::size_t i = 1; i < statuses.size(); ++i) {
    ASSERT_EQ(statuses[i].code, DS_FRAME_OK) << i;
    ASSERT_TRUE(statuses[i].frame.has_value());
    EXPECT_EQ(statuses[i].frame->channels, 20);
    const auto& data = statuses[i].frame->data;
    // The baseline is read big-endian from bytes 40 and 41, because the 20 raw values take two
    // bytes each.
    const int baseline0 = (data[40] << 8) | data[41];  // the first baseline follows the 20 raw values
    EXPECT_GT(baseline0, 0);
  }
  // Streaming is stopped before the simulator is torn down.
  sim->link().SendCommand(CMD_DEBUG_STOP);
}

INSTANTIATE_TEST_SUITE_P(Transports, SimLinkTest, ::testing::Values(Via::kInProcess, Via::kTcp),
                         [](const auto& test) { return std::string(test_support::ViaName(test.param)); });

}  // namespace
}  // namespace workstation::link
