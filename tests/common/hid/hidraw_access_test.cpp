#include "common/hid/hidapi/hidraw_access.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace common::hid {
namespace {

// Device and sysfs folders of our own. A link to nothing stands for a node
// without access, whoever runs the test (root opens everything else).
class HidrawAccess : public ::testing::Test {
 protected:
  void AddNode(const std::string& name, bool openable, const std::string& hid_id) {
    std::filesystem::create_directories(root_ / "dev");
    if (openable) {
      root_.Write("dev/" + name, "");
    } else {
      std::filesystem::create_symlink(root_ / "gone", root_ / "dev" / name);
    }
    if (hid_id.empty()) return;
    std::filesystem::create_directories(root_ / "sys" / name / "device");
    root_.Write("sys/" + name + "/device/uevent", "DRIVER=hid-generic\nHID_ID=" + hid_id + "\n");
  }
  std::string Node(const std::string& name) { return (root_ / "dev" / name).string(); }
  HidrawFolders folders() { return {root_ / "dev", root_ / "sys"}; }

  test_support::TempDir root_;
};

TEST_F(HidrawAccess, NamesOnlyTheSoughtDevicesNodesThisUserMayNotOpen) {
  AddNode("hidraw0", true, "0003:00000483:00005750");    // the adapter, opened by a rule
  AddNode("hidraw3", false, "0003:00000483:00005750");   // the adapter, no rule
  AddNode("hidraw12", false, "0003:00000483:00005750");  // the bootloader, no rule
  AddNode("hidraw4", false, "0003:0000046D:0000C52B");   // a keyboard receiver
  AddNode("hidraw5", false, "");                         // no sysfs entry
  AddNode("ttyUSB0", false, "0003:00000483:00005750");   // not a hidraw node

  EXPECT_EQ(UnopenableHidrawNodes(0x0483, 0x5750, folders()),
            (std::vector<std::string>{Node("hidraw12"), Node("hidraw3")}));
  EXPECT_EQ(UnopenableHidrawNodes(0x046D, 0xC52B, folders()), std::vector<std::string>{Node("hidraw4")});
  EXPECT_TRUE(UnopenableHidrawNodes(0x0483, 0x5750, {root_ / "absent", root_ / "sys"}).empty());
}

}  // namespace
}  // namespace common::hid
