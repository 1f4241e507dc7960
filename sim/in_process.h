#pragma once

#include <memory>

#include "common/hid/transport.h"
#include "sim/sim_options.h"

namespace sim {

// A transport with simulated adapters (or bootloaders) plugged in, for
// `--adapter sim` (one) and `sim:N` (a production line of N, each with a chip
// of its own): the whole link runs without hardware or a server. Their paths
// are "sim:0", "sim:1", ...
[[nodiscard]] std::unique_ptr<common::hid::Transport> MakeInProcessTransport(const SimOptions& options, int count = 1);

}  // namespace sim
