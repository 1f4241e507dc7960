#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/hid/transport.h"

namespace common::hid {

// How long a test waits for something that normally happens at once; only a
// failing test waits this long.
inline constexpr std::chrono::seconds kPatience{10};

// "+path" for an arrival, "-path" for a removal: easy to compare and print.
inline std::string Describe(const DeviceEvent& event) {
  return (event.kind == DeviceEvent::Kind::kArrival ? "+" : "-") + event.path;
}

// Collects what a watch reports, from the watch's thread.
class EventLog {
 public:
  std::function<void(const DeviceEvent&)> Callback() {
    return [this](const DeviceEvent& event) {
      {
        std::lock_guard lock(mutex_);
        events_.push_back(Describe(event));
      }
      changed_.notify_all();
    };
  }

  // The events so far, once there are at least `count` (or kPatience passed).
  std::vector<std::string> WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kPatience, [&] { return events_.size() >= count; });
    return events_;
  }

  std::vector<std::string> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
};

}  // namespace common::hid
