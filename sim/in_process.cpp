#include "sim/in_process.h"

#include "common/hid/loopback_transport.h"
#include "sim/simulated_adapter.h"

namespace sim {

std::unique_ptr<common::hid::Transport> MakeInProcessTransport(const SimOptions& options) {
  auto transport = std::make_unique<common::hid::LoopbackTransport>();
  transport->Plug("sim:0", std::make_shared<SimulatedAdapter>(options));
  return transport;
}

}  // namespace sim
