#pragma once

#include <memory>
#include <string>

#include "common/hid/loopback_transport.h"
#include "tests/support/scripted_peer.h"
#include "tests/workstation/link/recording_sink.h"
#include "workstation/link/musb_hid.h"

namespace test_support {

inline const common::hid::DeviceInfo kAdapterIdentity{"", 0x0483, 0x5750, 0x0200};
inline const common::hid::DeviceInfo kBootloaderIdentity{"", 0x0483, 0x5750, 0x0100};

// The adapter link with one scripted adapter behind it, opened.
class LinkHarness {
 public:
  explicit LinkHarness(orvik::LinkTimings timings = {std::chrono::milliseconds(200), 5})
      : peer(std::make_shared<ScriptedPeer>(kAdapterIdentity)) {
    transport.Plug("sim:adapter", peer);
    link = std::make_unique<orvik::CMUSBHid>(transport, state, sink, timings);
    link->Discover();
    sink.Clear();  // the tests look at what follows discovery
  }

  std::shared_ptr<ScriptedPeer> peer;
  common::hid::LoopbackTransport transport;
  orvik::WorkstationState state;
  RecordingSink sink;
  std::unique_ptr<orvik::CMUSBHid> link;  // last: stops before the rest goes
};

}  // namespace test_support
