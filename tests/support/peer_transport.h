#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "common/hid/loopback_transport.h"
#include "common/hid/report_peer.h"
#include "common/hid/tcp/tcp_report_server.h"
#include "common/hid/tcp/tcp_transport.h"

namespace test_support {

// Which way the reports travel between the link and the simulated adapter.
enum class Via { kInProcess, kTcp };

inline const char* ViaName(Via via) { return via == Via::kInProcess ? "in_process" : "tcp"; }

// A transport that reaches `peer`: plugged in directly, or served on a
// loopback port. The server (when there is one) refers to the peer and must
// go before it.
struct PeerTransport {
  std::unique_ptr<common::hid::TcpReportServer> server;
  std::unique_ptr<common::hid::Transport> transport;
};

inline PeerTransport ReachPeer(Via via, const std::shared_ptr<common::hid::ReportPeer>& peer) {
  PeerTransport reach;
  if (via == Via::kInProcess) {
    auto loopback = std::make_unique<common::hid::LoopbackTransport>();
    loopback->Plug("sim:0", peer);
    reach.transport = std::move(loopback);
  } else {
    reach.server = std::make_unique<common::hid::TcpReportServer>(*peer);
    std::string error;
    reach.server->Listen({"127.0.0.1", 0}, error);
    reach.transport =
        std::make_unique<common::hid::TcpTransport>(common::hid::TcpAddress{"127.0.0.1", reach.server->port()});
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
