// The simulated adapter as a report peer: answers leave in order from its
// own thread, after the USB frame and the configured delays, with the faults
// that concern delivery; touch frames stream between the answers; the chip
// outlives the connection.
#include "sim/simulated_adapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "common/wire/adapter_wire.h"
#include "common/wire/bootloader_wire.h"
#include "sim/answer_time.h"
#include "tests/sim/host_reports.h"

namespace sim {
namespace {

using common::hid::Report;
using std::chrono::microseconds;
namespace wire = common::wire;

// How long a test waits for something that should come at once; only a
// failing test waits this long.
constexpr auto kPatience = std::chrono::seconds(10);

// Keeps each delivered report with the SimClock time it arrived.
struct Received {
  Report report;
  SimClock::time_point at;
};

// The host side: records what the adapter delivers, and when.
class RecordingHost {
 public:
  // The first callback records delivered reports and the second counts unplugs. Both capture this,
  // so the RecordingHost must outlive the connection.
  common::hid::ReportPeer::Host Host() {
    return {[this](const Report& report) { Record(report); },
            [this] {
              std::lock_guard lock(mutex_);
              ++unplugs_;
              changed_.notify_all();
            }};
  }

  // Waits until `count` reports have arrived and returns all of them.
  std::vector<Received> WaitFor(std::size_t count) {
    // On timeout the EXPECT fails and the reports received so far are returned, so callers may get
    // fewer than count.
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(changed_.wait_for(lock, kPatience, [&] { return received_.size() >= count; }))
        << received_.size() << " of " << count << " reports arrived";
    // Returns a copy, taken under the lock, of everything received so far, not only the awaited
    // reports.
    return received_;
  }
  // Waits until `occurrences` reports with this code have arrived and returns all reports.
  std::vector<Received> WaitForCode(std::uint8_t code, std::size_t occurrences = 1) {
    std::unique_lock lock(mutex_);
    const auto arrived = [&] {
      // A report's code is read from byte 1.
      return std::count_if(received_.begin(), received_.end(), [&](const Received& r) { return r.report[1] == code; });
    };
    const auto enough = [&] { return arrived() >= static_cast<std::ptrdiff_t>(occurrences); };
    EXPECT_TRUE(changed_.wait_for(lock, kPatience, enough)) << "waiting for answer 0x" << std::hex << int{code};
    return received_;
  }
  void WaitForUnplug() {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(changed_.wait_for(lock, kPatience, [&] { return unplugs_ > 0; }));
  }
  std::vector<Received> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  int unplugs() const {
    std::lock_guard lock(mutex_);
    return unplugs_;
  }

 private:
  void Record(const Report& report) {
    std::lock_guard lock(mutex_);
    received_.push_back({report, SimClock::now()});
    changed_.notify_all();
  }

  // Mutable so that the const accessors can lock.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Received> received_;
  int unplugs_ = 0;
};

std::vector<std::uint8_t> Codes(const std::vector<Received>& received) {
  std::vector<std::uint8_t> codes;
  for (const Received& r : received) codes.push_back(r.report[1]);
  return codes;
}

SimOptions WithFaults(std::string_view list, SimOptions options = {}) {
  std::string error;
  // value() throws on a list that does not parse.
  options.faults = ParseFaults(list, error).value();
  return options;
}

TEST(SimulatedAdapter, IdentityOfAdapterAndBootloader) {
  SimOptions bootloader_options;
  bootloader_options.mode = SimOptions::Mode::kBootloader;
  // Identity is read without connecting.
  const auto adapter = SimulatedAdapter({}).Identity();
  const auto bootloader = SimulatedAdapter(bootloader_options).Identity();
  EXPECT_EQ(adapter.vendor_id, wire::kAdapterVendorId);
  EXPECT_EQ(adapter.product_id, wire::kAdapterProductId);
  EXPECT_EQ(adapter.version, wire::kAdapterVersion);
  EXPECT_EQ(bootloader.vendor_id, wire::kBootloaderVendorId);
  EXPECT_EQ(bootloader.product_id, wire::kBootloaderProductId);
  EXPECT_EQ(bootloader.version, wire::kBootloaderVersion);
}

TEST(SimulatedAdapter, AnswersInOrderAndCountsReportsSinceConnect) {
  RecordingHost host;
  SimulatedAdapter adapter({});
  // Not counted either: HostReports gives 5 for the five sent after Connect.
  adapter.FromHost(HostReport(wire::CMD_GET_VERSION));  // nobody connected: nothing happens
  adapter.Connect(host.Host());
  for (const std::uint8_t code :
       {wire::CMD_GET_VERSION, wire::CMD_READY, wire::CMD_ENTER_PROG, wire::CMD_READ_CONFIG, wire::CMD_EXIT_PROG}) {
    // Every report carries 3 in byte 2, and answers must come back in the order sent.
    adapter.FromHost(HostReport(code, {3}));
  }
  EXPECT_EQ(Codes(host.WaitFor(5)), (std::vector<std::uint8_t>{0x7F, 0x80, 0x81, 0x82, 0x87}));
  EXPECT_EQ(adapter.HostReports(), 5U);
  adapter.Disconnect();
}

TEST(AnswerTime, NextUsbFrameStrictlyAfterTheArrivalThenTheDelays) {
  const SimClock::time_point connected{std::chrono::seconds(100)};
  struct Case {
    std::uint32_t frame_us, fixed_us, extra_us;
    std::int64_t arrival_us, due_us;  // after `connected`
  };
  // The due time is the first frame boundary after the arrival, counted from connected, plus
  // fixed_us and extra_us. For frame 200 and arrival 450, the boundary is 600, and adding 300 and
  // 50 gives 950. With frame 0 there is no rounding, so 123 + 2000 + 500 = 2623.
  for (const auto& [frame_us, fixed_us, extra_us, arrival_us, due_us] : {
           Case{1000, 0, 0, 0, 1000},
           Case{1000, 0, 0, 999, 1000},
           Case{1000, 0, 0, 1000, 2000},  // a report on the boundary waits for the next one
           Case{1000, 0, 0, 1001, 2000},
           Case{200, 300, 50, 450, 950},
           Case{0, 0, 0, 123, 123},
           Case{0, 2000, 500, 123, 2623},
       }) {
    const Latency latency{frame_us, fixed_us};
    EXPECT_EQ(AnswerTime(connected + microseconds(arrival_us), connected, latency, extra_us),
              connected + microseconds(due_us))
        << "frame " << frame_us << " arrival " << arrival_us;
  }
}

TEST(SimulatedAdapter, AnswersWaitForTheUsbFrame) {
  constexpr std::uint32_t kFrameUs = 200;
  SimOptions options;
  options.latency.usb_frame_us = kFrameUs;
  RecordingHost host;
  SimulatedAdapter adapter(options);
  const auto before_connect = SimClock::now();
  adapter.Connect(host.Host());
  const auto after_connect = SimClock::now();

  // Six reports, 70 us apart, so several fall in the same 200 us frame.
  constexpr std::uint8_t kCodes[] = {0x7F, 0x80, 0x81, 0x87, 0x8C, 0x80};
  std::vector<SimClock::time_point> sent;
  for (const std::uint8_t code : kCodes) {
    sent.push_back(SimClock::now());
    adapter.FromHost(HostReport(code));
    std::this_thread::sleep_for(microseconds(70));
  }
  const auto received = host.WaitFor(std::size(kCodes));
  EXPECT_EQ(Codes(received), std::vector<std::uint8_t>(std::begin(kCodes), std::end(kCodes)));
  const microseconds frame{kFrameUs};
  for (std::size_t i = 0; i < received.size(); ++i) {
    // Frames count from Connect, somewhere between the two clock readings:
    // the earliest boundary the answer may leave at.
    const auto frames = (sent[i] - after_connect) / frame + 1;
    // Counting frames from after_connect can only lower the count, and adding them to
    // before_connect can only move the start earlier. The bound therefore holds wherever the real
    // connect instant lies.
    const auto earliest = before_connect + frames * frame;
    EXPECT_GE(received[i].at, earliest) << "answer " << i;
    // Even with no frame wait, an answer never leaves before its report was sent.
    EXPECT_GT(received[i].at, sent[i]) << "answer " << i;
  }
  adapter.Disconnect();
}

TEST(SimulatedAdapter, FixedLatencyAndDelayFaultAddUp) {
  SimOptions options = WithFaults("delay:1000");
  options.latency.fixed_us = 2000;
  RecordingHost host;
  SimulatedAdapter adapter(options);
  adapter.Connect(host.Host());
  const auto sent = SimClock::now();
  adapter.FromHost(HostReport(wire::CMD_READY));
  // Fixed latency of 2000 us plus the 1000 us delay gives at least 3000 us.
  EXPECT_GE(host.WaitFor(1).front().at - sent, microseconds(3000));
  adapter.Disconnect();
}

TEST(SimulatedAdapter, DropFaultLosesOneAnswerPerConnection) {
  RecordingHost host;
  SimulatedAdapter adapter(WithFaults("drop:2"));
  adapter.Connect(host.Host());
  for (const std::uint8_t code : {wire::CMD_READY, wire::CMD_ENTER_PROG, wire::CMD_EXIT_PROG}) {
    adapter.FromHost(HostReport(code));
  }
  // The third answer came, so the second would have come before it.
  EXPECT_EQ(Codes(host.WaitFor(2)), (std::vector<std::uint8_t>{0x80, 0x87}));
  // The dropped answer's report still counts as taken.
  EXPECT_EQ(adapter.HostReports(), 3U);
  adapter.Disconnect();
}

TEST(SimulatedAdapter, DisconnectFaultUnplugsOnceAfterAnsweringReportK) {
  RecordingHost first;
  SimulatedAdapter adapter(WithFaults("disconnect:2"));
  adapter.Connect(first.Host());
  adapter.FromHost(HostReport(wire::CMD_GET_VERSION));
  adapter.FromHost(HostReport(wire::CMD_READY));
  // This third report comes after the unplug and is not taken, so HostReports stays 2.
  adapter.FromHost(HostReport(wire::CMD_ENTER_PROG));  // the device is gone
  first.WaitForUnplug();
  EXPECT_EQ(Codes(first.received()), (std::vector<std::uint8_t>{0x7F, 0x80}));
  EXPECT_EQ(adapter.HostReports(), 2U);
  // Disconnect is still called after the fault's unplug.
  adapter.Disconnect();
  EXPECT_EQ(first.unplugs(), 1);

  RecordingHost second;
  adapter.Connect(second.Host());
  for (int i = 0; i < 3; ++i) adapter.FromHost(HostReport(wire::CMD_GET_VERSION));
  // Three reports on the new connection bring no unplug, so the fault fired only once.
  EXPECT_EQ(second.WaitFor(3).size(), 3U);
  EXPECT_EQ(second.unplugs(), 0) << "a replugged adapter stays";
  adapter.Disconnect();
}

// An answer still waiting for its time goes with the connection: the next
// connection's first answer is its own, although the old one was due first.
// (Should Disconnect come after the old answer's time, the host got it
// before; the test then only shows that nothing reached it afterwards.)
TEST(SimulatedAdapter, NoCallbackAfterDisconnectReturns) {
  SimOptions options;
  // 20 ms keeps the READY answer pending when Disconnect runs.
  options.latency.fixed_us = 20000;
  RecordingHost first;
  SimulatedAdapter adapter(options);
  adapter.Connect(first.Host());
  adapter.FromHost(HostReport(wire::CMD_READY));
  adapter.Disconnect();
  // Whatever arrived before Disconnect returned is the reference for the final check.
  const std::size_t delivered = first.received().size();
  adapter.FromHost(HostReport(wire::CMD_READY));
  EXPECT_EQ(adapter.HostReports(), 1U) << "reports after Disconnect are not taken";

  RecordingHost second;
  adapter.Connect(second.Host());
  adapter.FromHost(HostReport(wire::CMD_GET_VERSION));
  // The second host's first answer is its own GET_VERSION, not the old READY.
  EXPECT_EQ(Codes(second.WaitFor(1)), std::vector<std::uint8_t>{wire::CMD_GET_VERSION});
  adapter.Disconnect();
  EXPECT_EQ(first.received().size(), delivered) << "nothing reached the first host after Disconnect returned";
}

// The unplug callback calls Disconnect on the adapter's own delivery path. The test passes only if
// that call returns and the flag gets set within kPatience.
TEST(SimulatedAdapter, DisconnectFromInsideTheUnplugCallback) {
  auto adapter = std::make_shared<SimulatedAdapter>(WithFaults("disconnect:1"));
  std::mutex mutex;
  std::condition_variable done;
  bool unplugged = false;
  adapter->Connect({[](const Report&) {},
                    [&] {
                      adapter->Disconnect();  // a transport that lets go of the device at once
                      std::lock_guard lock(mutex);
                      unplugged = true;
                      done.notify_all();
                    }});
  adapter->FromHost(HostReport(wire::CMD_READY));
  std::unique_lock lock(mutex);
  EXPECT_TRUE(done.wait_for(lock, kPatience, [&] { return unplugged; }));
}

TEST(SimulatedAdapter, ChipOutlivesTheConnection) {
  const std::vector<std::uint8_t> image = {0xDE, 0xAD, 0xBE, 0xEF};
  RecordingHost first;
  SimulatedAdapter adapter({});
  adapter.Connect(first.Host());
  adapter.FromHost(HostReport(wire::CMD_WRITE_FLASH, {0, 4}));
  adapter.FromHost(DataReport(image));
  // Waits for the header and data answers so the write is complete before the connection goes.
  first.WaitFor(2);
  adapter.Disconnect();

  RecordingHost second;
  adapter.Connect(second.Host());
  adapter.FromHost(HostReport(wire::CMD_READ_FLASH, {0xFF, 0, 4}));
  // Asks block 0 for 4 bytes on the new connection.
  adapter.FromHost(HostReport(wire::CMD_READ_FLASH, {4, 0, 0}));
  const auto received = second.WaitFor(2);
  EXPECT_EQ(std::vector(received[1].report.begin() + 1, received[1].report.begin() + 5), image);
  const auto flash = adapter.Flash();
  EXPECT_EQ(std::vector(flash.begin(), flash.begin() + 4), image);
  // The EEPROM, never written, is 0x8000 bytes of 0xFF.
  EXPECT_EQ(adapter.Eeprom(), std::vector<std::uint8_t>(0x8000, 0xFF));
  adapter.Disconnect();
}

TEST(SimulatedAdapter, ReplugForgetsAWriteInProgress) {
  RecordingHost first;
  SimulatedAdapter adapter({});
  adapter.Connect(first.Host());
  // Opens a 200-byte write and sends no data before disconnecting.
  adapter.FromHost(HostReport(wire::CMD_WRITE_FLASH, {0, 200}));
  first.WaitFor(1);
  adapter.Disconnect();

  RecordingHost second;
  adapter.Connect(second.Host());
  adapter.FromHost(HostReport(wire::CMD_GET_VERSION));
  // On the new connection GET_VERSION is answered as a command, not taken as data.
  EXPECT_EQ(Codes(second.WaitFor(1)), std::vector<std::uint8_t>{0x7F});
  adapter.Disconnect();
}

TEST(SimulatedAdapter, DebugCommandsGoToTheStreamerExceptInsideAWrite) {
  RecordingHost host;
  SimulatedAdapter adapter({});
  adapter.Connect(host.Host());
  const std::vector<std::uint8_t> looks_like_resume = {wire::CMD_DEBUG_RESUME, 8};
  adapter.FromHost(HostReport(wire::CMD_WRITE_FLASH, {0, 2}));
  adapter.FromHost(DataReport(looks_like_resume));
  adapter.FromHost(HostReport(wire::CMD_DEBUG_START, {3, 1}));
  // The header and the data report are both answered with 0x85. Only DEBUG_START, after the write,
  // reaches the streamer.
  EXPECT_EQ(Codes(host.WaitFor(3)), (std::vector<std::uint8_t>{0x85, 0x85, 0xB0}));
  const auto flash = adapter.Flash();
  EXPECT_EQ(std::vector(flash.begin(), flash.begin() + 2), looks_like_resume);
  adapter.Disconnect();
}

TEST(SimulatedAdapter, TouchFramesStreamUntilPaused) {
  SimOptions options;
  // Frames every 500 us, so the 5 ms sleep below spans ten intervals.
  options.frame_interval_us = 500;
  RecordingHost host;
  SimulatedAdapter adapter(options);
  adapter.Connect(host.Host());
  adapter.FromHost(HostReport(wire::CMD_DEBUG_START, {3, 1}));
  adapter.FromHost(HostReport(wire::CMD_DEBUG_RESUME, {8}));
  // Touch frames arrive with DEBUG_RESUME in byte 1, and three of them show that streaming runs.
  host.WaitForCode(wire::CMD_DEBUG_RESUME, 3);
  adapter.FromHost(HostReport(wire::CMD_DEBUG_PAUSE));
  adapter.FromHost(HostReport(wire::CMD_GET_VERSION));
  host.WaitForCode(wire::CMD_GET_VERSION);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // ten frame intervals
  adapter.FromHost(HostReport(wire::CMD_GET_VERSION));

  const auto codes = Codes(host.WaitForCode(wire::CMD_GET_VERSION, 2));
  EXPECT_EQ(codes.front(), wire::CMD_DEBUG_START);
  // Answers leave in order, so everything after the first version answer came after the pause.
  const auto paused = std::find(codes.begin(), codes.end(), wire::CMD_GET_VERSION);
  EXPECT_EQ(std::count(paused, codes.end(), wire::CMD_DEBUG_RESUME), 0) << "no frame after the pause";
  adapter.Disconnect();
}

TEST(SimulatedAdapter, BootloaderModeKeepsTheImage) {
  SimOptions options;
  options.mode = SimOptions::Mode::kBootloader;
  RecordingHost host;
  SimulatedAdapter adapter(options);
  adapter.Connect(host.Host());
  adapter.FromHost(HostReport(wire::CMD_GET_VERSION));  // no such command here
  adapter.FromHost(HostReport(wire::BOOT_CONNECT, {wire::kConnectKey}));
  // Page 0, row 1, half 0 is offset 64, and 0x42 is the block's first data byte, in byte 5.
  adapter.FromHost(HostReport(wire::BOOT_WRITE, {0, 1, 0, 0x42}));
  const auto received = host.WaitFor(2);
  // Only two answers come, so GET_VERSION got none.
  EXPECT_EQ(Codes(received), (std::vector<std::uint8_t>{0xE0, 0xE3}));
  EXPECT_EQ(adapter.BootloaderImage()[64], 0x42);
  adapter.Disconnect();
}

}  // namespace
}  // namespace sim
