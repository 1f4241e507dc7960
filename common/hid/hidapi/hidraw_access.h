#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace common::hid {

// The hidraw device nodes in `devices` that this process may not open for
// reading and writing, in name order. hidapi lists such a device but cannot
// open it: until a udev rule opens the adapter to the user, only root can.
[[nodiscard]] std::vector<std::string> UnopenableHidrawNodes(const std::filesystem::path& devices = "/dev");

}  // namespace common::hid
