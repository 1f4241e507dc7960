#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "common/hid/report.h"
#include "common/hid/spin_wait.h"

namespace common::hid {

// Hands one answer from the reader thread to a waiting transfer thread. The
// answer travels as a copy, so a later report cannot change it under the
// transfer thread's feet.
class AnswerMailbox {
 public:
  void Put(const Report& answer) {
    {
      std::lock_guard lock(mutex_);
      answer_ = answer;
      has_answer_ = true;
    }
    arrived_.notify_all();
  }

  // Forgets an answer that nobody waited for, and a loss declared for it.
  void Clear() {
    std::lock_guard lock(mutex_);
    answer_.reset();
    has_answer_ = false;
    lost_ = false;
  }

  // The answer of the wait under way (or of the next one) is known to be
  // lost: that wait ends at once, as at its time limit.
  void Lose() {
    {
      std::lock_guard lock(mutex_);
      lost_ = true;
    }
    arrived_.notify_all();
  }

  // Takes the answer, waiting up to `limit`; nullopt on time-out, Lose() or Stop().
  std::optional<Report> Take(std::chrono::milliseconds limit) {
    SpinBriefly([this] { return has_answer_.load(std::memory_order_acquire); });
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, limit, [this] { return stopped_ || lost_ || answer_.has_value(); });
    if (stopped_) return std::nullopt;
    if (lost_) {
      lost_ = false;
      return std::nullopt;
    }
    auto answer = answer_;
    answer_.reset();
    has_answer_ = false;
    return answer;
  }

  // Ends every wait at once (the link is going away).
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    arrived_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::optional<Report> answer_;
  std::atomic<bool> has_answer_{false};  // mirrors answer_ for the wait before the lock
  bool lost_ = false;
  bool stopped_ = false;
};

}  // namespace common::hid
