#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "workstation/link/link_events.h"

namespace workstation::link {

// The link's statuses for a front end without a window (the command line,
// tests, benchmarks): they wait in a queue that one thread drains, as a
// window's message loop would. A start notice holds its transfer thread
// until that thread has handled it, or until the sink is closed: a front end
// that stops draining must close it, or a transfer thread would wait for a
// page that is gone.
class QueuedSink final : public LinkEventSink {
 public:
  struct Event {
    std::variant<LinkStatus, DebugStatus, std::string> what;  // std::string: a message box
    std::shared_ptr<std::promise<void>> handled;              // set for start notices
  };

  void PostLinkStatus(const LinkStatus& status) override { Push({status, nullptr}); }
  void SendLinkStatus(const LinkStatus& status) override {
    auto handled = std::make_shared<std::promise<void>>();
    auto done = handled->get_future();
    if (Push({status, handled})) done.wait();
  }
  void PostDebugStatus(const DebugStatus& status) override { Push({status, nullptr}); }
  void ShowMessageBox(const std::string& text) override { Push({text, nullptr}); }

  // The next event, or nullopt when none came within `limit`. The caller
  // sets `handled` (if any) once it has acted on the event.
  std::optional<Event> Next(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, limit, [this] { return !events_.empty(); })) return std::nullopt;
    Event event = std::move(events_.front());
    events_.pop_front();
    return event;
  }

  // Lets every waiting start notice go and drops whatever comes later.
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (Event& event : events_) {
      if (event.handled) event.handled->set_value();
    }
    events_.clear();
  }

 private:
  bool Push(Event event) {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return false;
      events_.push_back(std::move(event));
    }
    arrived_.notify_one();
    return true;
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Event> events_;
  bool closed_ = false;
};

}  // namespace workstation::link
