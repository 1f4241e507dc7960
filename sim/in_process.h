#pragma once

#include <memory>

#include "common/hid/transport.h"
#include "sim/sim_options.h"

namespace sim {

// A transport with one simulated adapter (or bootloader) plugged in, for
// `--adapter sim`: the whole link runs without hardware or a server.
[[nodiscard]] std::unique_ptr<common::hid::Transport> MakeInProcessTransport(const SimOptions& options);

}  // namespace sim
