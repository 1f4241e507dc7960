#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/hid/loopback_transport.h"
#include "common/hid/report_peer.h"
#include "common/hid/tcp/tcp_report_server.h"
#include "common/hid/tcp/tcp_transport.h"

namespace test_support {

// Which way the reports travel between the link and the simulated adapter;
// kLocked reaches nothing: the adapter is plugged in, but its node is closed
// to this user (no udev rule yet).
enum class Via { kInProcess, kTcp, kLocked };

inline const char* ViaName(Via via) {
  switch (via) {
    case Via::kInProcess:
      return "in_process";
    case Via::kTcp:
      return "tcp";
    case Via::kLocked:
      return "locked";
  }
  return "?";
}

// What hidapi shows of an adapter whose hidraw node this user may not open:
// no device, and the node that hides it.
class LockedTransport final : public common::hid::Transport {
 public:
  static constexpr const char* kNode = "/dev/hidraw3";

  std::vector<common::hid::DeviceInfo> Enumerate() override { return {}; }
  std::shared_ptr<common::hid::Device> Open(const std::string&) override { return nullptr; }
  std::unique_ptr<common::hid::DeviceWatch> Watch(std::function<void(const common::hid::DeviceEvent&)>) override {
    return nullptr;
  }
  std::vector<std::string> UnopenableNodes(std::uint16_t vendor_id, std::uint16_t product_id) override {
    if (vendor_id == 0x0483 && product_id == 0x5750) return {kNode};
    return {};
  }
};

// A connect limit that no passing test reaches: a loaded machine (a
// sanitizer build, Wine) may take longer than the default to accept and greet,
// and none of the tests that reach a peer is about that wait.
inline constexpr common::hid::TcpTimeouts kPatientTcp{std::chrono::seconds(10)};

// A transport that reaches `peer`: plugged in directly, or served on a
// loopback port. The server (when there is one) refers to the peer and must
// go before it.
struct PeerTransport {
  std::unique_ptr<common::hid::TcpReportServer> server;
  std::unique_ptr<common::hid::Transport> transport;
};

inline PeerTransport ReachPeer(Via via, const std::shared_ptr<common::hid::ReportPeer>& peer) {
  PeerTransport reach;
  if (via == Via::kLocked) {
    reach.transport = std::make_unique<LockedTransport>();
  } else if (via == Via::kInProcess) {
    auto loopback = std::make_unique<common::hid::LoopbackTransport>();
    loopback->Plug("sim:0", peer);
    reach.transport = std::move(loopback);
  } else {
    reach.server = std::make_unique<common::hid::TcpReportServer>(*peer);
    std::string error;
    reach.server->Listen({"127.0.0.1", 0}, error);
    reach.transport = std::make_unique<common::hid::TcpTransport>(
        common::hid::TcpAddress{"127.0.0.1", reach.server->port()}, kPatientTcp);
  }
  return reach;
}

// A peer served on a loopback port, for command lines that reach it with
// --adapter tcp:127.0.0.1:PORT; one simulated chip outlives several runs.
template <typename Peer>
class Served {
 public:
  explicit Served(std::shared_ptr<Peer> peer) : peer_(std::move(peer)) {
    std::string error;
    if (!server_->Listen({"127.0.0.1", 0}, error)) throw std::runtime_error("cannot serve the peer: " + error);
  }
  [[nodiscard]] std::string address() const { return "tcp:127.0.0.1:" + std::to_string(server_->port()); }
  Peer& peer() { return *peer_; }

 private:
  std::shared_ptr<Peer> peer_;
  std::unique_ptr<common::hid::TcpReportServer> server_ = std::make_unique<common::hid::TcpReportServer>(*peer_);
};

}  // namespace test_support
