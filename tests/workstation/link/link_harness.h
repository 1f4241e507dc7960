#pragma once

#include <memory>
#include <string>

#include "common/hid/loopback_transport.h"
#include "common/hid/tcp_report_server.h"
#include "common/hid/tcp_transport.h"
#include "tests/support/scripted_peer.h"
#include "tests/support/sim_link.h"
#include "tests/workstation/link/recording_sink.h"
#include "workstation/link/musb_hid.h"

namespace test_support {

inline const common::hid::DeviceInfo kAdapterIdentity{"", 0x0483, 0x5750, 0x0200};
inline const common::hid::DeviceInfo kBootloaderIdentity{"", 0x0483, 0x5750, 0x0100};

// The adapter link with one scripted adapter behind it, reached in process
// or through a TCP connection, opened.
class LinkHarness {
 public:
  explicit LinkHarness(Via via = Via::kInProcess, orvik::LinkTimings timings = {std::chrono::milliseconds(200), 5})
      : peer(std::make_shared<ScriptedPeer>(kAdapterIdentity)) {
    if (via == Via::kInProcess) {
      auto loopback = std::make_unique<common::hid::LoopbackTransport>();
      loopback->Plug("sim:adapter", peer);
      transport = std::move(loopback);
    } else {
      server = std::make_unique<common::hid::TcpReportServer>(*peer);
      std::string error;
      server->Listen({"127.0.0.1", 0}, error);
      transport = std::make_unique<common::hid::TcpTransport>(common::hid::TcpAddress{"127.0.0.1", server->port()});
    }
    link = std::make_unique<orvik::CMUSBHid>(*transport, state, sink, timings);
    link->Discover();
    peer->WaitForConnects(1);
    sink.Clear();  // the tests look at what follows discovery
  }
  ~LinkHarness() {
    link.reset();
    server.reset();
  }

  std::shared_ptr<ScriptedPeer> peer;
  std::unique_ptr<common::hid::TcpReportServer> server;
  std::unique_ptr<common::hid::Transport> transport;
  orvik::WorkstationState state;
  RecordingSink sink;
  std::unique_ptr<orvik::CMUSBHid> link;
};

}  // namespace test_support
