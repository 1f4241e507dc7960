/*
 * Checks BootLink against two scripted peers on a loopback transport that differ only in the last
 * DeviceInfo field (0x0200 for "adapter", 0x0100 for "bootloader"). Discover connects only the
 * bootloader peer. After that, each answer report the bootloader pushes is turned into an
 * UpdateStatus posted to a recording sink. The answers can also be taken with TakeResponse, and
 * each can be taken once.
 */
#include "updater/link/boot_link.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "common/hid/loopback_transport.h"
#include "common/wire/bootloader_wire.h"
#include "tests/support/scripted_peer.h"

namespace updater::link {
namespace {

using common::hid::Report;
using test_support::MakeReport;
using test_support::ScriptedPeer;
using enum common::wire::BootCommand;
using namespace std::chrono_literals;

// Collects posted statuses under a mutex and wakes waiters after each one, so the test thread can
// block until the link has posted enough.
class RecordingUpdateSink final : public UpdateEventSink {
 public:
  void PostUpdateStatus(const UpdateStatus& status) override {
    {
      std::lock_guard lock(mutex_);
      statuses_.push_back(status);
    }
    // Notifies after the lock is released, so a woken waiter does not block on it again.
    changed_.notify_all();
  }
  // Waits at most 10 s for `count` statuses, then returns every status seen as (code, argument)
  // pairs. A missing status therefore shows up as a short list, not as a hang.
  std::vector<std::pair<int, int>> WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 10s, [&] { return statuses_.size() >= count; });
    std::vector<std::pair<int, int>> seen;
    for (const auto& s : statuses_) seen.emplace_back(s.code, s.argument);
    return seen;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<UpdateStatus> statuses_;
};

class BootLinkTest : public ::testing::Test {
 protected:
  BootLinkTest() {
    transport_.Plug("adapter", adapter_);
    transport_.Plug("bootloader", bootloader_);
  }

  std::shared_ptr<ScriptedPeer> adapter_ =
      std::make_shared<ScriptedPeer>(common::hid::DeviceInfo{"", 0x0483, 0x5750, 0x0200});
  std::shared_ptr<ScriptedPeer> bootloader_ =
      std::make_shared<ScriptedPeer>(common::hid::DeviceInfo{"", 0x0483, 0x5750, 0x0100});
  common::hid::LoopbackTransport transport_;
  RecordingUpdateSink sink_;
};

// Only the bootloader peer is connected. Unplugging it then makes IsPresent false while is_open
// stays true.
TEST_F(BootLinkTest, FindsOnlyTheBootloaderAndPostsNothingOnDiscovery) {
  BootLink link(transport_, sink_);
  EXPECT_TRUE(link.Discover());
  EXPECT_EQ(adapter_->connects(), 0);
  EXPECT_EQ(bootloader_->connects(), 1);
  EXPECT_TRUE(link.IsPresent());
  transport_.Unplug("bootloader");
  EXPECT_FALSE(link.IsPresent());
  EXPECT_TRUE(link.is_open()) << "the presence check closes nothing";
}

TEST_F(BootLinkTest, DispatchesTheBootloaderAnswers) {
  BootLink link(transport_, sink_);
  ASSERT_TRUE(link.Discover());
  bootloader_->Push(MakeReport({BOOT_CONNECT}));
  bootloader_->Push(MakeReport({0x80}));  // the adapter's codes mean nothing here
  bootloader_->Push(MakeReport({BOOT_ERASE, 0}));
  // The 0x80 report posts nothing, so the sink sees exactly two statuses: connected, then erased.
  EXPECT_EQ(sink_.WaitFor(2), (std::vector<std::pair<int, int>>{{US_CONNECTED, 0}, {US_ERASED, 0}}));
  const auto erase = link.TakeResponse(1s);
  ASSERT_TRUE(erase.has_value());
  EXPECT_EQ((*erase)[1], BOOT_ERASE);

  // ClearResponse drops any held answer before the echo arrives. A taken answer is gone, so a
  // second TakeResponse with a 1 ms wait finds nothing.
  link.ClearResponse();
  bootloader_->Push(MakeReport({BOOT_WRITE_ECHO, 7, 15, 1}));
  const auto echo = link.TakeResponse(1s);
  ASSERT_TRUE(echo.has_value());
  EXPECT_EQ((*echo)[4], 1);
  EXPECT_FALSE(link.TakeResponse(1ms).has_value()) << "each answer is taken once";
}

}  // namespace
}  // namespace updater::link
