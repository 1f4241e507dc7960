#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "common/hid/tcp/socket.h"
#include "common/hid/transport.h"

namespace common::hid {

// One connection to a report server, past its hello.
class TcpConnection {
 public:
  // `losses` counts the connections of one transport that the far end closed.
  TcpConnection(Socket socket, DeviceInfo info, std::shared_ptr<std::atomic<std::uint64_t>> losses)
      : socket_(std::move(socket)), info_(std::move(info)), losses_(std::move(losses)) {}

  [[nodiscard]] const Socket& socket() const { return socket_; }
  [[nodiscard]] const DeviceInfo& info() const { return info_; }

  // The far end closed the connection (counted once): the device was unplugged.
  void MarkLost() {
    if (!lost_.exchange(true)) ++*losses_;
  }
  [[nodiscard]] bool lost() const { return lost_; }

 private:
  const Socket socket_;
  const DeviceInfo info_;
  const std::shared_ptr<std::atomic<std::uint64_t>> losses_;
  std::atomic<bool> lost_{false};
};

// The device on a connection; destroying it closes the connection. A write
// the far end does not take within `send_timeout` (it stopped reading) ends
// the connection, as an unplug would.
class TcpDevice final : public Device {
 public:
  explicit TcpDevice(std::shared_ptr<TcpConnection> connection,
                     std::chrono::milliseconds send_timeout = kDefaultSendTimeout)
      : connection_(std::move(connection)), send_timeout_(send_timeout) {}

  bool Write(const Report& report) override;
  ReadStatus Read(Report& report) override;
  void Cancel() override;

 private:
  const std::shared_ptr<TcpConnection> connection_;
  const std::chrono::milliseconds send_timeout_;
  std::mutex write_mutex_;  // reports from several writers never interleave
  std::atomic<bool> cancelled_{false};
  Waker cancel_;
};

}  // namespace common::hid
