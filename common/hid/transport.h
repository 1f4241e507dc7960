#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/hid/device_claim.h"
#include "common/hid/report.h"

namespace common::hid {

// One open device. Write and Read may be called from different threads at
// the same time; Cancel from any thread.
class Device {
 public:
  enum class ReadStatus {
    kReport,     // `report` holds the next report
    kCancelled,  // Cancel() was called (now or before this Read)
    kGone,       // the device was unplugged or the connection closed
  };

  virtual ~Device() = default;

  // Writes one report (byte 0 the report id). False when nothing was written.
  virtual bool Write(const Report& report) = 0;
  // Blocks until a report arrives, the device goes away or Cancel() is called.
  virtual ReadStatus Read(Report& report) = 0;
  // Makes the pending Read, and every later one, return kCancelled.
  virtual void Cancel() = 0;
};

struct DeviceEvent {
  enum class Kind { kArrival, kRemoval };
  Kind kind;
  std::string path;
};

// Delivers arrivals and removals until it is destroyed. The callback runs on
// the watcher's own thread; destruction waits until no callback is running.
class DeviceWatch {
 public:
  virtual ~DeviceWatch() = default;
};

// A way to reach devices: USB HID through hidapi, a TCP connection to a
// remote or simulated adapter, or an in-process peer.
class Transport {
 public:
  virtual ~Transport() = default;

  // The devices present now, in a stable order.
  virtual std::vector<DeviceInfo> Enumerate() = 0;
  // Opens a device found by Enumerate; nullptr when that fails.
  virtual std::shared_ptr<Device> Open(const std::string& path) = 0;
  virtual std::unique_ptr<DeviceWatch> Watch(std::function<void(const DeviceEvent&)> callback) = 0;
  // Nodes of the device `vendor_id`:`product_id` this user may not open,
  // which hide it from Enumerate (hidraw nodes no udev rule opens to the
  // user); none for most transports.
  [[nodiscard]] virtual std::vector<std::string> UnopenableNodes(std::uint16_t /*vendor_id*/,
                                                                 std::uint16_t /*product_id*/) {
    return {};
  }
  // Claims a device found by Enumerate for this program; nullptr while
  // another program (or another link of this one) drives it.
  [[nodiscard]] virtual std::unique_ptr<DeviceClaim> Claim(const std::string& path) {
    return ClaimAcrossProcesses(path);
  }
};

}  // namespace common::hid
