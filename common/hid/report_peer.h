#pragma once

#include <functional>

#include "common/hid/report.h"

namespace common::hid {

// The far end of a link played in software: the simulated adapter, or a
// test's script. The in-process transport connects it directly, the TCP
// report server connects it to a socket.
class ReportPeer {
 public:
  struct Host {
    // Hands one report to the host. May be called from any thread, at any
    // time between Connect and the return of Disconnect; never blocks long.
    std::function<void(const Report&)> deliver;
    // The peer unplugs itself (a simulated disconnect); the host sees the
    // device go away. May be called from any thread.
    std::function<void()> unplug;
  };

  virtual ~ReportPeer() = default;

  // Vendor id, product id and version the peer presents; `path` is left to
  // the transport.
  virtual DeviceInfo Identity() const = 0;
  virtual void Connect(Host host) = 0;
  // One report the host wrote. Must not block on the host: answers go out
  // through Host::deliver, now or later.
  virtual void FromHost(const Report& report) = 0;
  // After this returns the peer no longer calls the Host functions.
  virtual void Disconnect() = 0;
};

}  // namespace common::hid
