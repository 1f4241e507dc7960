/*
 * Shows one device of a shared transport as if it were the only one: each call forwards to the
 * wrapped transport, and enumeration, opening and hot-plug events are filtered by the path given
 * at construction, while Claim passes through unfiltered.
 */
#include "common/hid/single_device_transport.h"

#include <algorithm>

namespace common::hid {

std::vector<DeviceInfo> SingleDeviceTransport::Enumerate() {
  std::vector<DeviceInfo> devices = transport_->Enumerate();
  std::erase_if(devices, [this](const DeviceInfo& device) { return device.path != path_; });
  return devices;
}

std::shared_ptr<Device> SingleDeviceTransport::Open(const std::string& path) {
  return path == path_ ? transport_->Open(path) : nullptr;
}

std::unique_ptr<DeviceWatch> SingleDeviceTransport::Watch(std::function<void(const DeviceEvent&)> callback) {
  // The callback captures this and reads path_, so this wrapper must outlive the watch it returns.
  return transport_->Watch([this, callback = std::move(callback)](const DeviceEvent& event) {
    if (event.path == path_) callback(event);
  });
}

std::unique_ptr<DeviceClaim> SingleDeviceTransport::Claim(const std::string& path) { return transport_->Claim(path); }

}  // namespace common::hid
