/*
 * Records what the link reports to the pages: link statuses, debug statuses and message-box texts,
 * all kept under one mutex so a test thread can read them while the link's threads add to them.
 * After each record, waiters on a condition variable are woken. SendLinkStatus runs on_send before
 * recording, so a test can hand the link its transfer total, source and destination the moment a
 * transfer starts. PostLinkStatus records without calling it.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "workstation/link/link_events.h"

namespace test_support {

// Records what the link tells the pages; start notices run `on_send` first,
// as the programming page sets the transfer's total and buffers then.
class RecordingSink final : public workstation::link::LinkEventSink {
 public:
  // This runs on the thread that calls SendLinkStatus, outside the mutex, so it may call back into
  // the link. Set it before starting the transfer.
  std::function<void(const workstation::link::LinkStatus&)> on_send;

  void PostLinkStatus(const workstation::link::LinkStatus& status) override {
    Record([&] { link_.push_back(status); });
  }
  void SendLinkStatus(const workstation::link::LinkStatus& status) override {
    if (on_send) on_send(status);
    Record([&] { link_.push_back(status); });
  }
  void PostDebugStatus(const workstation::link::DebugStatus& status) override {
    Record([&] { debug_.push_back(status); });
  }
  void ShowMessageBox(const std::string& text) override {
    Record([&] { boxes_.push_back(text); });
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    link_.clear();
    debug_.clear();
    boxes_.clear();
  }

  std::vector<int> LinkCodes() const {
    std::lock_guard lock(mutex_);
    std::vector<int> codes;
    for (const auto& status : link_) codes.push_back(status.code);
    return codes;
  }
  std::vector<workstation::link::DebugStatus> DebugStatuses() const {
    std::lock_guard lock(mutex_);
    return debug_;
  }
  std::vector<workstation::link::LinkStatus> LinkStatuses() const {
    std::lock_guard lock(mutex_);
    return link_;
  }

  // Waits until a link status with `code` was recorded (a safety cap, not a
  // delay the test relies on).
  bool WaitForLink(int code) {
    // The predicate also matches codes recorded before the call; only Clear removes them. The wait
    // returns false if the code has not appeared within 10 seconds.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] {
      return std::any_of(link_.begin(), link_.end(), [&](const auto& s) { return s.code == code; });
    });
  }
  bool WaitForDebug(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return debug_.size() >= count; });
  }

 private:
  template <typename F>
  void Record(F&& add) {
    {
      std::lock_guard lock(mutex_);
      add();
    }
    // Waiters are notified after the lock is released, so a woken waiter can take the lock at
    // once.
    changed_.notify_all();
  }

  // The mutex is mutable so that the const getters can lock it.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<workstation::link::LinkStatus> link_;
  std::vector<workstation::link::DebugStatus> debug_;
  std::vector<std::string> boxes_;
};

}  // namespace test_support
