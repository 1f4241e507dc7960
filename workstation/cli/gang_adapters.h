#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/hid/transport.h"
#include "sim/sim_options.h"

namespace workstation::cli {

// One adapter of a production line: what the table calls it, and a
// transport that reaches it alone.
struct GangAdapter {
  std::string name;
  std::unique_ptr<common::hid::Transport> transport;
};

// The adapters `list` names on the transport of `adapter_option` (whose
// simulated adapters, for sim:N, get `simulated`'s options): "all" every
// adapter that transport finds now (hid every USB adapter, sim:N all N, a
// tcp:HOST:PORT the one it serves), else a comma-separated list of device
// paths on it and tcp:HOST:PORT addresses, each of which is a connection of
// its own. Bootloaders are no adapters. Empty with `error` set for a list
// that names something twice (two links on one device would interleave their
// commands) or an adapter option that names no transport; empty without an
// error when "all" found none.
[[nodiscard]] std::vector<GangAdapter> FindGangAdapters(std::string_view adapter_option, std::string_view list,
                                                        const sim::SimOptions& simulated, std::string& error);

}  // namespace workstation::cli
