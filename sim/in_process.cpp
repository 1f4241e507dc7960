/*
 * Creates one loopback transport holding count separate SimulatedAdapters, each built from the
 * same options; a count of zero or less plugs none.
 */
#include "sim/in_process.h"

#include <string>

#include "common/hid/loopback_transport.h"
#include "sim/simulated_adapter.h"

namespace sim {

std::unique_ptr<common::hid::Transport> MakeInProcessTransport(const SimOptions& options, int count) {
  auto transport = std::make_unique<common::hid::LoopbackTransport>();
  for (int i = 0; i < count; ++i) {
    transport->Plug("sim:" + std::to_string(i), std::make_shared<SimulatedAdapter>(options));
  }
  return transport;
}

}  // namespace sim
