#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "common/events/event_queue.h"
#include "workstation/link/link_events.h"

namespace workstation::link {

// The link's statuses for a front end without a window (the command line,
// tests, benchmarks): they wait in a queue that one thread drains, as a
// window's message loop would. A start notice holds its transfer thread
// until that thread is done with its delivery, or until the sink is closed:
// a front end that stops draining must close it, or a transfer thread would
// wait for a page that is gone.
class QueuedSink final : public LinkEventSink {
 public:
  using Event = std::variant<LinkStatus, DebugStatus, std::string>;  // std::string: a message box
  using Queue = common::events::EventQueue<Event>;

  void PostLinkStatus(const LinkStatus& status) override { queue_.Post(status); }
  void SendLinkStatus(const LinkStatus& status) override { queue_.Send(status); }
  void PostDebugStatus(const DebugStatus& status) override { queue_.Post(status); }
  void ShowMessageBox(const std::string& text) override { queue_.Post(text); }

  // The next event, or nullopt when none came within `limit`. A start
  // notice's thread goes on when the delivery is dropped.
  std::optional<Queue::Delivery> Next(std::chrono::milliseconds limit) { return queue_.Next(limit); }

  // Lets every waiting start notice go and drops whatever comes later.
  void Close() { queue_.Close(); }

 private:
  Queue queue_;
};

}  // namespace workstation::link
