#include "common/hid/hidapi/hidapi_transport.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/common/hid/device_events.h"

namespace common::hid {
namespace {

// Without an adapter plugged in, only what every machine allows: listing
// whatever HID devices exist, and watching them.
TEST(HidapiTransport, ListsEachPresentDeviceOnce) {
  HidapiTransport transport;
  std::set<std::string> paths;
  for (const DeviceInfo& device : transport.Enumerate()) {
    EXPECT_FALSE(device.path.empty());
    EXPECT_TRUE(paths.insert(device.path).second) << device.path << " listed twice";
  }
  EXPECT_EQ(transport.Open("/nonexistent/hidraw"), nullptr);
}

TEST(HidapiTransport, WatchStartsAndStopsAtOnce) {
  HidapiTransport transport;
  EventLog log;
  const auto watch = transport.Watch(log.Callback());
  EXPECT_NE(watch, nullptr);
}

}  // namespace
}  // namespace common::hid
