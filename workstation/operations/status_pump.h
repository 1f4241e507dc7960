#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "workstation/link/queued_sink.h"
#include "workstation/operations/programming_operations.h"
#include "workstation/operations/programming_view.h"

namespace workstation::operations {

// Hands the next status waiting in `sink` to `operations` on this thread (a
// start notice's thread goes on once it is handled); a message box of the
// link goes to `view`. Returns nullopt when nothing arrived within `quiet`.
inline std::optional<link::LinkStatus> PumpStatus(link::QueuedSink& sink, ProgrammingOperations& operations,
                                                  ProgrammingView& view, std::chrono::milliseconds quiet) {
  for (;;) {
    const auto delivery = sink.Next(quiet);
    if (!delivery) return std::nullopt;
    if (const auto* status = std::get_if<link::LinkStatus>(&delivery->event)) {
      operations.HandleStatus(*status);
      return *status;
    }
    if (const auto* box = std::get_if<std::string>(&delivery->event)) view.ShowMessageBox(*box);
  }
}

}  // namespace workstation::operations
