/*
 * Implements the TCP transport with all of its state in Shared, guarded by one mutex. The
 * transport and every watch's look function share Shared, so a watch keeps working after the
 * transport is gone. A connection counts as a device only after its hello arrives within the
 * connect timeout. It waits as `idle` until Open hands it to a TcpDevice, and from then on Shared
 * holds only a weak pointer to it. The `losses` counter is shared with every TcpConnection, so a
 * watch can see a removal even when a reconnect succeeds at once.
 */
#include "common/hid/tcp/tcp_transport.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "common/hid/tcp/socket.h"
#include "common/hid/tcp/tcp_device.h"
#include "common/hid/tcp/tcp_hello.h"
#include "common/hid/watch/polling_watch.h"

namespace common::hid {

struct TcpTransport::Shared {
  Shared(TcpAddress where, TcpTimeouts limits) : address(std::move(where)), path(TcpPath(address)), timeouts(limits) {}

  // All members below with `mutex` held.

  // The connection that stands for the device, if one is up: the idle one
  // (dropped, and counted as lost, when the server closed it) or the open
  // device's.
  std::shared_ptr<TcpConnection> Live() {
    // Nobody reads an idle connection, so the server closing it is noticed only here. MarkLost
    // counts the loss so that watches report the removal.
    if (idle && PeerClosed(idle->socket())) {
      idle->MarkLost();
      idle.reset();
    }
    if (idle) return idle;
    // Once the open device is destroyed, lock yields null. A lost open connection also counts as
    // no device.
    auto opened = open.lock();
    return opened && !opened->lost() ? opened : nullptr;
  }

  std::shared_ptr<TcpConnection> Connect() {
    std::string error;
    Socket socket = ConnectTcp(address.host, address.port, timeouts.connect, error);
    if (!socket.valid()) {
      last_error = error;
      return nullptr;
    }
    Hello hello;
    // The hello wait reuses the connect timeout and has no waker, so it cannot be cancelled. A
    // time-out is reported apart from other failures because a busy server sends no hello.
    const ReceiveResult greeted = ReceiveAll(socket, hello, nullptr, timeouts.connect);
    if (greeted == ReceiveResult::kTimeout) {
      last_error = path + ": no hello within " + std::to_string(timeouts.connect.count()) +
                   " ms (is the server busy with another client?)";
      return nullptr;
    }
    if (greeted != ReceiveResult::kComplete) {
      last_error = path + ": the connection closed before the hello";
      return nullptr;
    }
    auto identity = DecodeHello(hello);
    if (!identity) {
      last_error = path + ": not a report server (bad hello)";
      return nullptr;
    }
    // Cleared only after a full success, so any failure above leaves its own text.
    last_error.clear();
    identity->path = path;
    return std::make_shared<TcpConnection>(std::move(socket), std::move(*identity), losses);
  }

  std::vector<DeviceInfo> Present() {
    auto connection = Live();
    // Kept as `idle` so that a following Open takes this connection instead of connecting a second
    // time.
    if (!connection) connection = idle = Connect();
    if (!connection) return {};
    return {connection->info()};
  }

  // A watch's look: a device lost since the watch's last look is reported
  // absent once, even when a new connection would succeed at once, so that
  // the watch sees the removal.
  std::vector<DeviceInfo> Look(std::uint64_t& seen_losses) {
    // Live runs first so that an idle connection the server closed is counted in `losses` before
    // the comparison.
    Live();
    const std::uint64_t lost_so_far = *losses;
    // Example: seen_losses 0 and losses 1 gives an empty result with seen_losses set to 1; the
    // next look finds them equal and calls Present.
    if (std::exchange(seen_losses, lost_so_far) != lost_so_far) return {};
    return Present();
  }

  const TcpAddress address;
  const std::string path;
  const TcpTimeouts timeouts;
  const std::shared_ptr<std::atomic<std::uint64_t>> losses = std::make_shared<std::atomic<std::uint64_t>>(0);

  std::mutex mutex;
  std::shared_ptr<TcpConnection> idle;  // connected, not opened yet
  std::weak_ptr<TcpConnection> open;    // owned by the open device
  std::string last_error;
};

TcpTransport::TcpTransport(TcpAddress address, TcpTimeouts timeouts)
    : shared_(std::make_shared<Shared>(std::move(address), timeouts)) {}

TcpTransport::~TcpTransport() = default;

std::vector<DeviceInfo> TcpTransport::Enumerate() {
  std::lock_guard lock(shared_->mutex);
  return shared_->Present();
}

std::shared_ptr<Device> TcpTransport::Open(const std::string& path) {
  // `path` is const, so it is compared before the lock is taken.
  if (path != shared_->path) return nullptr;
  std::lock_guard lock(shared_->mutex);
  shared_->Live();
  // The exchange empties `idle`, so the connection belongs only to the device. When `idle` was
  // empty a fresh Connect is tried, and a server still busy with another device sends no hello
  // until the connect timeout.
  auto connection = std::exchange(shared_->idle, nullptr);
  if (!connection) connection = shared_->Connect();
  if (!connection) return nullptr;
  // A weak reference only: destroying the device closes the connection.
  shared_->open = connection;
  return std::make_shared<TcpDevice>(std::move(connection), shared_->timeouts.send);
}

std::unique_ptr<DeviceWatch> TcpTransport::Watch(std::function<void(const DeviceEvent&)> callback) {
  std::vector<DeviceInfo> known;
  std::uint64_t seen_losses = 0;
  {
    std::lock_guard lock(shared_->mutex);
    // The starting list uses Live only, without connecting. The loss count snapshot keeps losses
    // from before the watch out of its first look.
    if (const auto connection = shared_->Live()) known.push_back(connection->info());
    seen_losses = *shared_->losses;
  }
  // Each watch keeps its own copy of seen_losses, which the lambda updates across looks.
  auto look = [shared = shared_, seen_losses]() mutable {
    std::lock_guard lock(shared->mutex);
    return shared->Look(seen_losses);
  };
  return std::make_unique<PollingWatch>(std::move(known), std::move(look), std::move(callback),
                                        shared_->timeouts.watch_interval);
}

std::string TcpTransport::last_error() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->last_error;
}

}  // namespace common::hid
