/*
 * Submit blocks under the mutex until a worker is free and the job's weight fits the budget, then
 * queues the job. Workers pop jobs, run them outside the lock, and then give back the count and
 * weight. Every wait and wake-up goes through the one condition variable.
 */
#include "installer/core/budget_pool.h"

#include <algorithm>

namespace installer::core {

// hardware_concurrency returns 0 when the count is unknown, and the clamp turns that into one
// thread.
unsigned WorkerThreads() { return std::clamp(std::thread::hardware_concurrency(), 1U, 4U); }

BudgetPool::BudgetPool(std::size_t workers, std::uint64_t budget)
    : workers_(std::max<std::size_t>(workers, 1)), budget_(budget) {
  for (std::size_t worker = 0; worker < workers_; ++worker) threads_.emplace_back([this, worker] { Work(worker); });
}

BudgetPool::~BudgetPool() {
  // Waits for every submitted job before stopping, so no queued job is dropped.
  WaitForAll();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void BudgetPool::Submit(std::uint64_t weight, Job job) {
  {
    std::unique_lock lock(mutex_);
    // With a budget of 100 and a job of weight 60 running, a job of weight 50 waits for it to
    // finish. A job of weight 150 starts at once when nothing is running.
    changed_.wait(lock, [&] { return running_ < workers_ && (running_ == 0 || weight_ + weight <= budget_); });
    ++running_;
    weight_ += weight;
    queue_.push_back({std::move(job), weight});
  }
  changed_.notify_all();
}

void BudgetPool::WaitForAll() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return running_ == 0; });
}

void BudgetPool::Work(std::size_t worker) {
  for (;;) {
    Queued queued;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // The queue is empty here only when stopping, so a worker never exits with work left.
      if (queue_.empty()) return;
      queued = std::move(queue_.front());
      queue_.pop_front();
    }
    queued.job(worker);
    {
      std::lock_guard lock(mutex_);
      --running_;
      weight_ -= queued.weight;
    }
    changed_.notify_all();
  }
}

}  // namespace installer::core
