#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "common/hid/tcp/socket.h"
#include "common/hid/tcp/tcp_address.h"
#include "common/hid/transport.h"

namespace common::hid {

inline constexpr std::chrono::milliseconds kDefaultConnectTimeout{300};
inline constexpr std::chrono::milliseconds kDefaultWatchInterval{250};

struct TcpTimeouts {
  // Bounds the connection, and then the wait for the hello: a server busy
  // with another client sends none until that client leaves.
  std::chrono::milliseconds connect = kDefaultConnectTimeout;
  // How often a watch looks at the connection and, while the device is away,
  // tries to connect.
  std::chrono::milliseconds watch_interval = kDefaultWatchInterval;
  // How long a report may wait for a server that reads nothing; then the
  // device counts as unplugged.
  std::chrono::milliseconds send = kDefaultSendTimeout;
};

// The adapter, real or simulated, behind a TCP report server ("tcp:HOST:PORT",
// see TcpReportServer). The server serves one device, so at most one is
// present; its path is the "tcp:" text. A connection stands for a plugged-in
// device: Enumerate connects when none is up and keeps the connection for
// Open; destroying the opened device closes it, and the next Enumerate
// connects again. The server closing the connection is an unplug: the open
// device reads kGone, and a watch reports the removal, then an arrival once a
// new connection succeeds. One device is open at a time; opening another
// waits up to the connect timeout for the first to be destroyed.
class TcpTransport final : public Transport {
 public:
  explicit TcpTransport(TcpAddress address, TcpTimeouts timeouts = {});
  ~TcpTransport() override;

  std::vector<DeviceInfo> Enumerate() override;
  std::shared_ptr<Device> Open(const std::string& path) override;
  std::unique_ptr<DeviceWatch> Watch(std::function<void(const DeviceEvent&)> callback) override;

  // Why the last connection attempt found no device ("" after a success).
  [[nodiscard]] std::string last_error() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace common::hid
