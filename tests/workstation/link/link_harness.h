#pragma once

#include <memory>
#include <string>

#include "tests/support/scripted_peer.h"
#include "tests/support/sim_link.h"
#include "tests/workstation/link/recording_sink.h"
#include "workstation/link/adapter_link.h"

namespace test_support {

inline const common::hid::DeviceInfo kAdapterIdentity{"", 0x0483, 0x5750, 0x0200};
inline const common::hid::DeviceInfo kBootloaderIdentity{"", 0x0483, 0x5750, 0x0100};

// The adapter link with one scripted adapter behind it, reached in process
// or through a TCP connection, opened. A second per answer: a loaded machine
// must not turn a slow answer into a time-out; tests of time-outs lose their
// answers.
class LinkHarness {
 public:
  explicit LinkHarness(Via via = Via::kInProcess, workstation::link::LinkTimings timings = {std::chrono::seconds(1), 5})
      : peer(std::make_shared<ScriptedPeer>(kAdapterIdentity)), reach(ReachPeer(via, peer)) {
    link = std::make_unique<workstation::link::AdapterLink>(*reach.transport, state, sink, timings);
    link->Discover();
    peer->WaitForConnects(1);
    sink.Clear();  // the tests look at what follows discovery
  }
  // A script still running on the server's thread may call the link: the
  // server ends first.
  ~LinkHarness() { reach.server.reset(); }
  LinkHarness(const LinkHarness&) = delete;
  LinkHarness& operator=(const LinkHarness&) = delete;
  std::shared_ptr<ScriptedPeer> peer;
  PeerTransport reach;
  workstation::shell::WorkstationState state;
  RecordingSink sink;
  std::unique_ptr<workstation::link::AdapterLink> link;  // last: goes first
};

}  // namespace test_support
