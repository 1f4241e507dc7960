#pragma once

#include <chrono>
#include <optional>
#include <variant>

#include "common/events/event_queue.h"
#include "common/hid/transport.h"
#include "updater/link/update_events.h"

namespace updater::core {

// The updater's events for a front end without a window (the command line,
// tests, benchmarks): the statuses of the link and the update thread, and
// device arrivals and removals, wait here until the one thread that runs the
// updater takes them, as the window's message loop would. Nothing is sent:
// the update thread's US_START waits for the image instead (UpdateThread).
class UpdateQueue final : public link::UpdateEventSink {
 public:
  using Event = std::variant<link::UpdateStatus, common::hid::DeviceEvent>;

  void PostUpdateStatus(const link::UpdateStatus& status) override { queue_.Post(status); }
  // For a device watch's callback, which runs on the watch's own thread.
  void PostDeviceEvent(const common::hid::DeviceEvent& event) { queue_.Post(event); }

  // The next event, or nullopt when none came within `limit`.
  std::optional<Event> Next(std::chrono::milliseconds limit) {
    auto delivery = queue_.Next(limit);
    if (!delivery) return std::nullopt;
    return std::move(delivery->event);
  }

 private:
  common::events::EventQueue<Event> queue_;
};

}  // namespace updater::core
