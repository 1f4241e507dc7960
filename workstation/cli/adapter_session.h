#pragma once

#include <memory>
#include <string>

#include "common/hid/transport.h"
#include "workstation/cli/global_options.h"
#include "workstation/link/adapter_link.h"
#include "workstation/link/queued_sink.h"

namespace workstation::cli {

// The link to the adapter the options name, with the command line's queue
// in place of the pages. With --adapter sim the simulated target is the
// chosen chip.
struct AdapterSession {
  AdapterSession() = default;
  AdapterSession(const AdapterSession&) = delete;
  AdapterSession& operator=(const AdapterSession&) = delete;
  // A transfer thread may still wait on a start notice nobody will handle.
  ~AdapterSession() { sink.Close(); }

  std::unique_ptr<common::hid::Transport> transport;
  shell::WorkstationState state;
  link::QueuedSink sink;
  std::unique_ptr<link::AdapterLink> link;  // last: stops before the rest goes
};

[[nodiscard]] std::unique_ptr<AdapterSession> OpenAdapterSession(const GlobalOptions& options, int IC_type,
                                                                 std::string& error);

}  // namespace workstation::cli
