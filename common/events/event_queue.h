#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace common::events {

// A front end's events when it has no window (the command lines, tests,
// benchmarks): any thread posts or sends them, and one thread takes them in
// order, as a window's message loop would. A sent event holds its sender
// until the taker is done with it, or until the queue closes: a front end
// that stops taking must close its queue, or a sender would wait for a
// window that is gone.
template <typename Event>
class EventQueue {
  // Lets a sender go on once its event's delivery is dropped.
  struct ReleaseSender {
    void operator()(std::promise<void>* sender) const {
      sender->set_value();
      delete sender;
    }
  };
  using SenderHold = std::unique_ptr<std::promise<void>, ReleaseSender>;

 public:
  // An event as the taker gets it. A sent event's sender goes on when the
  // delivery goes, so the taker keeps it until it has acted on the event.
  struct Delivery {
    Event event;
    SenderHold sender;  // empty for a posted event
  };

  // Dropped once the queue is closed.
  void Post(Event event) { Push({std::move(event), nullptr}); }

  // Returns once the taker is done with the event, or the queue is closed.
  void Send(Event event) {
    SenderHold sender(new std::promise<void>);
    std::future<void> released = sender->get_future();
    Push({std::move(event), std::move(sender)});
    released.wait();
  }

  // The next event, or nullopt when none came within `limit` or the queue is closed.
  std::optional<Delivery> Next(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, limit, [this] { return closed_ || !waiting_.empty(); }) || closed_) {
      return std::nullopt;
    }
    Delivery delivery = std::move(waiting_.front());
    waiting_.pop_front();
    return delivery;
  }

  // Lets every waiting sender go, wakes the taker, and drops whatever comes later.
  void Close() {
    std::deque<Delivery> dropped;
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      dropped.swap(waiting_);
    }
    arrived_.notify_all();
  }

 private:
  void Push(Delivery delivery) {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;  // the delivery goes here, and with it a sender's hold
      waiting_.push_back(std::move(delivery));
    }
    arrived_.notify_one();
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Delivery> waiting_;
  bool closed_ = false;
};

}  // namespace common::events
