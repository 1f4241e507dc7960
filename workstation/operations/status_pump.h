#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "workstation/link/queued_sink.h"
#include "workstation/operations/programming_operations.h"
#include "workstation/operations/programming_view.h"

namespace workstation::operations {

// Hands the next status waiting in `sink` to `operations` on this thread (and
// releases a start notice once handled); a message box of the link goes to
// `view`. Returns nullopt when nothing arrived within `quiet`.
inline std::optional<link::LinkStatus> PumpStatus(link::QueuedSink& sink, ProgrammingOperations& operations,
                                                  ProgrammingView& view, std::chrono::milliseconds quiet) {
  for (;;) {
    auto event = sink.Next(quiet);
    if (!event) return std::nullopt;
    if (const auto* status = std::get_if<link::LinkStatus>(&event->what)) {
      operations.HandleStatus(*status);
      if (event->handled) event->handled->set_value();
      return *status;
    }
    if (const auto* box = std::get_if<std::string>(&event->what)) view.ShowMessageBox(*box);
  }
}

}  // namespace workstation::operations
