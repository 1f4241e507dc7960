#include "common/hid/hidapi/hidraw_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace common::hid {
namespace {

// The kernel names a HID device's bus, vendor and product in its uevent as
// "HID_ID=0003:00000483:00005750".
bool NodeBelongsTo(const std::filesystem::path& uevent, std::uint16_t vendor_id, std::uint16_t product_id) {
  std::ifstream file(uevent);
  std::string line;
  while (std::getline(file, line)) {
    unsigned bus = 0;
    unsigned vendor = 0;
    unsigned product = 0;
    if (std::sscanf(line.c_str(), "HID_ID=%x:%x:%x", &bus, &vendor, &product) == 3) {
      return vendor == vendor_id && product == product_id;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> UnopenableHidrawNodes(std::uint16_t vendor_id, std::uint16_t product_id,
                                               const HidrawFolders& folders) {
  std::vector<std::string> unopenable;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folders.devices, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("hidraw")) continue;
    if (!NodeBelongsTo(folders.sysfs / name / "device" / "uevent", vendor_id, product_id)) continue;
    // The effective ids decide, as they do when hidapi opens the node.
    if (faccessat(AT_FDCWD, entry.path().c_str(), R_OK | W_OK, AT_EACCESS) != 0) {
      unopenable.push_back(entry.path().string());
    }
  }
  std::sort(unopenable.begin(), unopenable.end());
  return unopenable;
}

}  // namespace common::hid
