#include "common/hid/watch/polling_watch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/common/hid/device_events.h"

namespace common::hid {
namespace {

using Devices = std::vector<DeviceInfo>;
using Events = std::vector<std::string>;

const DeviceInfo kAdapter{"/dev/hidraw0", 0x0483, 0x5750, 0x0200};
const DeviceInfo kBootloader{"/dev/hidraw0", 0x0483, 0x5750, 0x0100};  // same node, another device
const DeviceInfo kKeyboard{"/dev/hidraw1", 0x046D, 0xC31C, 0x0110};
const DeviceInfo kMouse{"/dev/hidraw2", 0x046D, 0xC077, 0x7200};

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
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST(PollingWatch, ReportsEachChangeButNotTheDevicesItStartedWith) {
  const std::vector<Devices> looks = {{kAdapter}, {kAdapter, kKeyboard}, {kKeyboard}};
  std::size_t look = 0;  // only the watch's thread touches it
  EventLog log;
  {
    PollingWatch watch(
        {kAdapter}, [&] { return looks[std::min(look++, looks.size() - 1)]; }, log.Callback(),
        std::chrono::milliseconds(1));
    EXPECT_EQ(log.WaitFor(2), (Events{"+/dev/hidraw1", "-/dev/hidraw0"}));
  }
  EXPECT_EQ(log.events().size(), 2U) << "a steady list reports nothing more";
}

TEST(PollingWatch, DestructionDoesNotWaitForTheNextLook) {
  EventLog log;
  PollingWatch watch(
      {}, [] { return Devices{}; }, log.Callback(), std::chrono::hours(1));
  // Leaving the scope must return at once; a watch that slept out its
  // interval would hang here.
}

}  // namespace
}  // namespace common::hid
