#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace common::hid {

// Where the kernel shows hidraw nodes and what they belong to; a test hands
// in folders of its own.
struct HidrawFolders {
  std::filesystem::path devices = "/dev";
  std::filesystem::path sysfs = "/sys/class/hidraw";
};

// The hidraw device nodes of the USB device `vendor_id`:`product_id` that
// this process may not open for reading and writing, in name order. hidapi
// lists such a device but cannot open it: until a udev rule opens the device
// to the user, only root can. Nodes of other devices are none of our business.
[[nodiscard]] std::vector<std::string> UnopenableHidrawNodes(std::uint16_t vendor_id, std::uint16_t product_id,
                                                             const HidrawFolders& folders = {});

}  // namespace common::hid
