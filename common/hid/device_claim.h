#pragma once

#include <memory>
#include <string>

namespace common::hid {

// A program's hold on a device, so that two programs of the suite never
// drive the same one: report links share nothing, and two of them on one
// bootloader would interleave their commands. Released when destroyed.
class DeviceClaim {
 public:
  virtual ~DeviceClaim() = default;
};

// A claim on `path` that every process of this user honours (a lock file in
// the runtime directory); nullptr while another holds it. Where no lock file
// can be made the claim is granted: a broken temporary folder must not lock
// the user out of the device.
[[nodiscard]] std::unique_ptr<DeviceClaim> ClaimAcrossProcesses(const std::string& path);

}  // namespace common::hid
