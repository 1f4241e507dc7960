#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <variant>

#include "common/hid/transport.h"
#include "updater/link/update_events.h"

namespace updater::core {

// The updater's events for a front end without a window (the command line,
// tests, benchmarks): the statuses of the link and the update thread, and
// device arrivals and removals, wait here until the one thread that runs the
// updater takes them, as the window's message loop would.
class UpdateQueue final : public link::UpdateEventSink {
 public:
  using Event = std::variant<link::UpdateStatus, common::hid::DeviceEvent>;

  void PostUpdateStatus(const link::UpdateStatus& status) override { Push(status); }
  // For a device watch's callback, which runs on the watch's own thread.
  void PostDeviceEvent(const common::hid::DeviceEvent& event) { Push(event); }

  // The next event, or nullopt when none came within `limit`.
  std::optional<Event> Next(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, limit, [this] { return !events_.empty(); })) return std::nullopt;
    Event event = std::move(events_.front());
    events_.pop_front();
    return event;
  }

 private:
  void Push(Event event) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(event));
    }
    arrived_.notify_one();
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Event> events_;
};

}  // namespace updater::core
