#pragma once

#include <memory>
#include <string>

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
      : peer(std::make_shared<ScriptedPeer>(kAdapterIdentity)), reach(ReachPeer(via, peer)) {
    link = std::make_unique<orvik::CMUSBHid>(*reach.transport, state, sink, timings);
    link->Discover();
    peer->WaitForConnects(1);
    sink.Clear();  // the tests look at what follows discovery
  }
  std::shared_ptr<ScriptedPeer> peer;
  PeerTransport reach;
  orvik::WorkstationState state;
  RecordingSink sink;
  std::unique_ptr<orvik::CMUSBHid> link;  // last: goes first
};

}  // namespace test_support
