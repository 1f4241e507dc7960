#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "workstation/debugger/debug_session.h"
#include "workstation/debugger/debug_view.h"
#include "workstation/link/queued_sink.h"

namespace workstation::debugger {

// Hands the next debug status waiting in `sink` to `page` on this thread; a
// message box of the link goes to `view`, and a programming status, which
// no page here handles, is let go. Returns the status handled, or nullopt
// when none arrived within `quiet`.
inline std::optional<link::DebugStatusCode> PumpDebugStatus(link::QueuedSink& sink, DebugSession& page, DebugView& view,
                                                            std::chrono::milliseconds quiet) {
  for (;;) {
    const auto delivery = sink.Next(quiet);
    if (!delivery) return std::nullopt;
    if (const auto* status = std::get_if<link::DebugStatus>(&delivery->event)) {
      page.HandleStatus(*status);
      return status->code;
    }
    if (const auto* box = std::get_if<std::string>(&delivery->event)) view.ShowMessageBox(*box);
  }
}

}  // namespace workstation::debugger
