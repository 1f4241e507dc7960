#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/hid/report_peer.h"
#include "common/hid/transport.h"

namespace common::hid {

// Devices played by in-process peers (`--adapter sim`, tests). Plugging and
// unplugging a peer is seen by watchers as arrival and removal, and an open
// device reads kGone once its peer is unplugged.
class LoopbackTransport final : public Transport {
 public:
  LoopbackTransport();
  ~LoopbackTransport() override;

  // Devices enumerate in the order they were plugged in.
  void Plug(const std::string& path, std::shared_ptr<ReportPeer> peer);
  void Unplug(const std::string& path);

  std::vector<DeviceInfo> Enumerate() override;
  std::shared_ptr<Device> Open(const std::string& path) override;
  std::unique_ptr<DeviceWatch> Watch(std::function<void(const DeviceEvent&)> callback) override;
  // Claims that hold within this transport: its devices are this process's own.
  std::unique_ptr<DeviceClaim> Claim(const std::string& path) override;

  // State shared with the devices and watches it hands out, which may
  // outlive a Plug/Unplug; defined with the implementation.
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace common::hid
