/*
 * Tests BudgetPool with jobs that track how much weight runs at once. The pool must keep the
 * summed weight of running jobs within its budget, and it must run a job heavier than the budget
 * with nothing beside it. Jobs that fit within the budget together must start at the same time.
 */
#include "installer/core/budget_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace installer::core {
namespace {

using namespace std::chrono_literals;

// Jobs that hold their weight while they run and remember the most ever held.
class Ledger {
 public:
  BudgetPool::Job Job(std::uint64_t weight) {
    return [this, weight](std::size_t) {
      // The += returns the new total, so now includes this job's own weight as well as every job
      // still running.
      const std::uint64_t now = held_ += weight;
      std::uint64_t seen = most_;
      // Raises most_ to now unless a larger value is already stored; a failed exchange reloads
      // seen, so the loop ends once most_ is at least now.
      while (now > seen && !most_.compare_exchange_weak(seen, now)) {
      }
      // The pause keeps each job holding its weight long enough for others to overlap it.
      std::this_thread::sleep_for(1ms);
      held_ -= weight;
      ++done_;
    };
  }
  std::atomic<std::uint64_t> held_{0};
  std::atomic<std::uint64_t> most_{0};
  std::atomic<int> done_{0};
};

TEST(BudgetPool, RunningJobsStayWithinTheBudgetAndAHeavyJobRunsAlone) {
  Ledger ledger;
  {
    BudgetPool pool(4, 10);
    for (const std::uint64_t weight : {6, 6, 3, 3, 4, 20, 1, 2, 9, 1}) pool.Submit(weight, ledger.Job(weight));
    pool.WaitForAll();
    EXPECT_EQ(ledger.done_, 10);
  }
  // A peak of exactly 20 means nothing else was held while the weight-20 job ran, since any
  // overlap would push the peak above 20.
  EXPECT_EQ(ledger.most_, 20U) << "the job over budget ran, and ran alone";

  Ledger light;
  BudgetPool pool(4, 10);
  for (const std::uint64_t weight : {6, 6, 3, 3, 4, 1, 2, 9, 1}) pool.Submit(weight, light.Job(weight));
  pool.WaitForAll();
  EXPECT_LE(light.most_, 10U);
}

TEST(BudgetPool, JobsThatFitTogetherRunAtOnce) {
  std::mutex mutex;
  std::condition_variable met;
  int arrived = 0;
  bool together = true;
  const auto meet = [&](std::size_t) {
    std::unique_lock lock(mutex);
    ++arrived;
    met.notify_all();
    // Fails only when the second job never starts beside the first.
    if (!met.wait_for(lock, 10s, [&] { return arrived == 2; })) together = false;
  };
  // Two jobs of 5 fill the budget of 10 exactly, so both may run at once; each one waits until the
  // other has arrived.
  BudgetPool pool(2, 10);
  pool.Submit(5, meet);
  pool.Submit(5, meet);
  pool.WaitForAll();
  EXPECT_TRUE(together);
}

}  // namespace
}  // namespace installer::core
