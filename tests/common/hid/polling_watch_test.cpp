/*
 * Checks DiffSnapshots, which turns two device lists into events, and PollingWatch, which starts
 * from a given list, calls a lister on its own thread at a set interval and hands each change to a
 * callback. Lists are compared regardless of order, and removals come before arrivals. A device on
 * the same path whose other fields differ counts as removed and then arrived. A watch must report
 * nothing for the list it started with and must be destroyable without waiting out its interval.
 */
#include "common/hid/watch/polling_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <thread>

#include "tests/common/hid/device_events.h"

namespace common::hid {
namespace {

using Devices = std::vector<DeviceInfo>;
using Events = std::vector<std::string>;

// kBootloader differs from kAdapter only in its last field, which is enough for a node to count as
// taken over.
const DeviceInfo kAdapter{"/dev/hidraw0", 0x0483, 0x5750, 0x0200};
const DeviceInfo kBootloader{"/dev/hidraw0", 0x0483, 0x5750, 0x0100};  // same node, another device
const DeviceInfo kKeyboard{"/dev/hidraw1", 0x046D, 0xC31C, 0x0110};
const DeviceInfo kMouse{"/dev/hidraw2", 0x046D, 0xC077, 0x7200};

// Turns events into "+path" and "-path" text so expectations read as plain strings.
Events Describe(const std::vector<DeviceEvent>& events) {
  Events described;
  for (const auto& event : events) described.push_back(common::hid::Describe(event));
  return described;
}

struct DiffCase {
  const char* name;
  Devices before;
  Devices after;
  Events expected;
};

// Lets gtest print a failing case by its name.
void PrintTo(const DiffCase& diff_case, std::ostream* out) { *out << diff_case.name; }

class DiffSnapshotsTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DiffSnapshotsTest, ReportsRemovalsThenArrivals) {
  EXPECT_EQ(Describe(DiffSnapshots(GetParam().before, GetParam().after)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Snapshots, DiffSnapshotsTest,
    ::testing::Values(DiffCase{"unchanged", {kAdapter, kKeyboard}, {kAdapter, kKeyboard}, {}},
                      DiffCase{"reordered", {kAdapter, kKeyboard}, {kKeyboard, kAdapter}, {}},
                      DiffCase{"arrival", {kKeyboard}, {kKeyboard, kAdapter}, {"+/dev/hidraw0"}},
                      DiffCase{"removal", {kAdapter, kKeyboard}, {kKeyboard}, {"-/dev/hidraw0"}},
                      DiffCase{"first devices", {}, {kAdapter, kMouse}, {"+/dev/hidraw0", "+/dev/hidraw2"}},
                      DiffCase{"swap", {kKeyboard}, {kMouse}, {"-/dev/hidraw1", "+/dev/hidraw2"}},
                      DiffCase{"node taken over",
                               {kAdapter, kKeyboard},
                               {kBootloader, kKeyboard},
                               {"-/dev/hidraw0", "+/dev/hidraw0"}}),
    [](const auto& param_info) {
      std::string name = param_info.param.name;
      // gtest test names may not contain spaces, so they become underscores.
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST(PollingWatch, ReportsEachChangeButNotTheDevicesItStartedWith) {
  // The watch starts with {kAdapter}: the first look matches, the second adds hidraw1, the third
  // drops hidraw0, and std::min then keeps repeating the last list.
  const std::vector<Devices> looks = {{kAdapter}, {kAdapter, kKeyboard}, {kKeyboard}};
  std::size_t look = 0;  // only the watch's thread touches it
  EventLog log;
  {
    PollingWatch watch(
        {kAdapter}, [&] { return looks[std::min(look++, looks.size() - 1)]; }, log.Callback(),
        std::chrono::milliseconds(1));
    EXPECT_EQ(log.WaitFor(2), (Events{"+/dev/hidraw1", "-/dev/hidraw0"}));
  }
  // The watch was destroyed at the end of the block above, and the log still holds only the two
  // events.
  EXPECT_EQ(log.events().size(), 2U) << "a steady list reports nothing more";
}

// A watch that slept out its hour before going would hold its owner's
// shutdown that long; the test gives it the patience of any other wait.
TEST(PollingWatch, DestructionDoesNotWaitForTheNextLook) {
  // Shared pointers let the detached thread own the watch and the log, so a destructor that runs
  // past the test touches nothing freed.
  auto log = std::make_shared<EventLog>();
  auto watch = std::make_shared<PollingWatch>(
      Devices{}, [] { return Devices{}; }, log->Callback(), std::chrono::hours(1));
  // Destroyed on a thread of its own, which a hanging watch may keep.
  std::packaged_task<void()> destroy([watch = std::move(watch), log]() mutable { watch.reset(); });
  auto destroyed = destroy.get_future();
  // Detached so a hung destructor cannot hold the test, which waits only kPatience on the future.
  std::thread(std::move(destroy)).detach();
  EXPECT_EQ(destroyed.wait_for(kPatience), std::future_status::ready) << "the watch waited for its next look";
}

}  // namespace
}  // namespace common::hid
