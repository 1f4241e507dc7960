#include "common/hid/hidapi/hidraw_access.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace common::hid {
namespace {

// A device folder of our own: a node this user may open, two it may not (a
// link to nothing stands for a node without access, whoever runs the test),
// and a device of another kind.
TEST(HidrawAccess, NamesTheHidrawNodesThisUserMayNotOpen) {
  test_support::TempDir devices;
  devices.Write("hidraw0", "");
  std::filesystem::create_symlink(devices / "gone", devices / "hidraw3");
  std::filesystem::create_symlink(devices / "gone", devices / "hidraw12");
  std::filesystem::create_symlink(devices / "gone", devices / "ttyUSB0");

  EXPECT_EQ(UnopenableHidrawNodes(devices.path()),
            (std::vector<std::string>{(devices / "hidraw12").string(), (devices / "hidraw3").string()}));
  EXPECT_TRUE(UnopenableHidrawNodes(devices / "absent").empty());
}

}  // namespace
}  // namespace common::hid
