#include "common/hid/hidapi/hidraw_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace common::hid {

std::vector<std::string> UnopenableHidrawNodes(const std::filesystem::path& devices) {
  std::vector<std::string> unopenable;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(devices, error)) {
    if (!entry.path().filename().string().starts_with("hidraw")) continue;
    // The effective ids decide, as they do when hidapi opens the node.
    if (faccessat(AT_FDCWD, entry.path().c_str(), R_OK | W_OK, AT_EACCESS) != 0) {
      unopenable.push_back(entry.path().string());
    }
  }
  std::sort(unopenable.begin(), unopenable.end());
  return unopenable;
}

}  // namespace common::hid
