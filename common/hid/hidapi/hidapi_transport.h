#pragma once

#include "common/hid/transport.h"

namespace common::hid {

// USB HID devices through hidapi (its hidraw backend on Linux). Paths are
// hidapi's: /dev/hidrawN on Linux.
class HidapiTransport final : public Transport {
 public:
  // Every HID device present, each path once, in the system's order.
  std::vector<DeviceInfo> Enumerate() override;
  std::shared_ptr<Device> Open(const std::string& path) override;
  // udev on Linux; elsewhere, and where no udev daemon runs (as in many
  // containers), a snapshot comparison every half second.
  std::unique_ptr<DeviceWatch> Watch(std::function<void(const DeviceEvent&)> callback) override;
  // The device's /dev/hidraw* nodes this user may not open, on Linux.
  [[nodiscard]] std::vector<std::string> UnopenableNodes(std::uint16_t vendor_id, std::uint16_t product_id) override;
};

}  // namespace common::hid
