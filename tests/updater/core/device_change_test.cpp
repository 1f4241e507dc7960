// Arrival and removal: discovery on arrival, the presence check on removal.
#include <gtest/gtest.h>

#include "common/wire/bootloader_wire.h"
#include "tests/support/peer_transport.h"
#include "tests/support/scripted_peer.h"
#include "tests/updater/updater_harness.h"

namespace updater::testing {
namespace {

using enum common::wire::BootCommand;
using enum link::UpdateStatusCode;

using DeviceChangeTest = UpdaterTest;

// The workstation's adapter: same ids, the firmware's version.
std::shared_ptr<test_support::ScriptedPeer> RunningAdapter() {
  // Same vendor and product ids but a different version; the `connects()` count then proves the
  // updater never opened it.
  return std::make_shared<test_support::ScriptedPeer>(common::hid::DeviceInfo{"", 0x0483, 0x5750, 0x0200});
}

TEST_F(DeviceChangeTest, WithoutABootloaderTheWindowWaitsSilentlyForOne) {
  // With no bootloader, initialising shows no message, disables both buttons and hides the
  // progress.
  updater_.Initialise();
  EXPECT_FALSE(updater_.link_open());
  EXPECT_TRUE(view_.messages.empty());
  EXPECT_FALSE(view_.open_enabled || view_.update_enabled);
  EXPECT_EQ(view_.progress, std::vector{common::progress::Progress::Hidden()});

  const auto adapter = RunningAdapter();
  transport_.Plug("adapter", adapter);
  ASSERT_TRUE(RunUntilDevice(common::hid::DeviceEvent::Kind::kArrival, "adapter"));
  EXPECT_FALSE(updater_.link_open()) << "a running adapter is no bootloader";
  EXPECT_EQ(adapter->connects(), 0);

  bootloader_ = std::make_shared<TappedBootloader>();
  transport_.Plug("boot", bootloader_);
  ASSERT_TRUE(RunUntil(US_CONNECTED));
  EXPECT_EQ(view_.messages, (std::vector<std::string>{"发现USB设备!", "建立通信成功!"}));
  EXPECT_TRUE(view_.open_enabled);
}

// A bootloader whose node no udev rule opens to this user: the window says
// which node and how to open it instead of waiting silently.
TEST(DeviceAccess, ABootloaderThisUserMayNotOpenIsNamedWithTheFix) {
  // The transport's bootloader node cannot be opened, so the updater reports the node and the
  // remedy instead of opening a link.
  test_support::LockedTransport transport;
  core::UpdateQueue queue;
  RecordingView view;
  core::FirmwareUpdater updater(transport, queue, view, core::UpdateTimings{});
  updater.Initialise();
  EXPECT_FALSE(updater.link_open());
  EXPECT_EQ(view.messages,
            std::vector<std::string>{"无权限打开 /dev/hidraw3：请安装软件包 orvik（含 udev 规则），或把 "
                                     "packaging/70-orvik-adapter.rules 复制到 /etc/udev/rules.d/ 后重新插入编程器"});
}

// Two updaters on one bootloader would interleave their commands: the
// second leaves it alone and says so, and the first goes on undisturbed.
// Once the first has let go (its update done), a newcomer takes it.
TEST_F(DeviceChangeTest, ASecondUpdaterLeavesAClaimedBootloaderAlone) {
  Start();
  core::UpdateQueue other_queue;
  RecordingView other_view;
  {
    core::FirmwareUpdater other(transport_, other_queue, other_view, kTimings);
    other.Initialise();
    EXPECT_FALSE(other.link_open());
    EXPECT_EQ(other_view.messages, std::vector<std::string>{"USB设备正被另一个固件升级程序使用!"});
    EXPECT_FALSE(other_view.open_enabled || other_view.update_enabled);
  }
  // The second updater sent nothing, so the bootloader saw only one connect.
  EXPECT_EQ(bootloader_->Codes(), std::vector<std::uint8_t>{BOOT_CONNECT}) << "only the first's connect";

  const std::string image = Pattern(40);
  ASSERT_TRUE(Open("fw.bin", image));
  ASSERT_TRUE(updater_.StartUpdate());
  ASSERT_EQ(RunUpdate(), US_DONE);
  EXPECT_EQ(bootloader_->Image(), Flashed(image));

  // After the first updater's update is done, a fresh updater opens the link, and its view shows
  // only the found-device message.
  RecordingView later_view;
  core::FirmwareUpdater later(transport_, other_queue, later_view, kTimings);
  later.Initialise();
  EXPECT_TRUE(later.link_open());
  EXPECT_EQ(later_view.messages, std::vector<std::string>{"发现USB设备!"});
}

TEST_F(DeviceChangeTest, RemovingTheBootloaderClosesTheLink) {
  Start();
  ASSERT_TRUE(Open("fw.bin", Pattern(8)));
  // Removing the bootloader closes the link, returns the state to `kNoBootloader` and disables
  // both buttons.
  transport_.Unplug("boot");
  ASSERT_TRUE(RunUntilDevice(common::hid::DeviceEvent::Kind::kRemoval, "boot"));
  EXPECT_FALSE(updater_.link_open());
  EXPECT_EQ(view_.messages.back(), "设备已移除!");
  EXPECT_EQ(updater_.state(), core::UpdaterState::kNoBootloader);
  EXPECT_FALSE(view_.open_enabled || view_.update_enabled);
}

TEST_F(DeviceChangeTest, RemovingAnotherDeviceDuringAnUpdateDisturbsNothing) {
  transport_.Plug("adapter", RunningAdapter());
  Start();
  // A full 64 KiB image keeps the update running long enough for the removal to arrive mid-update.
  const std::string file = Pattern(0x10000);
  ASSERT_TRUE(Open("fw.bin", file));
  ASSERT_TRUE(updater_.StartUpdate());
  ASSERT_TRUE(RunUntil(US_PROGRESS));
  transport_.Unplug("adapter");
  // The removal event is fed directly; because it names another device, the link and the update
  // state stay as they were.
  updater_.DeviceChanged({common::hid::DeviceEvent::Kind::kRemoval, "adapter"});
  EXPECT_TRUE(updater_.link_open());
  EXPECT_EQ(updater_.state(), core::UpdaterState::kUpdating);

  ASSERT_EQ(RunUpdate(), US_DONE);
  EXPECT_FALSE(view_.Shows("设备已移除!"));
  EXPECT_EQ(bootloader_->Image(), Flashed(file));
}

TEST_F(DeviceChangeTest, AnArrivalWhileConnectedChangesNothing) {
  Start();
  // An arrival while connected sends no second connect and adds no message.
  transport_.Plug("adapter", RunningAdapter());
  ASSERT_TRUE(RunUntilDevice(common::hid::DeviceEvent::Kind::kArrival, "adapter"));
  EXPECT_EQ(bootloader_->Sent(BOOT_CONNECT).size(), 1U);
  EXPECT_EQ(view_.messages, (std::vector<std::string>{"发现USB设备!", "建立通信成功!"}));
}

}  // namespace
}  // namespace updater::testing
