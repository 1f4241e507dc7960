#pragma once

#include <memory>
#include <string>

#include "common/hid/transport.h"

namespace common::hid {

// One device of a transport that reaches several (every USB adapter, or
// several simulated ones), shown as if it were the only one present: each
// adapter of a production line gets a link of its own, whose discovery finds
// its own device and no other. Several of these may share one transport;
// they call it from the threads their links call them from.
class SingleDeviceTransport final : public Transport {
 public:
  SingleDeviceTransport(std::shared_ptr<Transport> transport, std::string path)
      : transport_(std::move(transport)), path_(std::move(path)) {}

  std::vector<DeviceInfo> Enumerate() override;
  std::shared_ptr<Device> Open(const std::string& path) override;
  std::unique_ptr<DeviceWatch> Watch(std::function<void(const DeviceEvent&)> callback) override;
  std::unique_ptr<DeviceClaim> Claim(const std::string& path) override;

 private:
  std::shared_ptr<Transport> transport_;
  const std::string path_;
};

}  // namespace common::hid
