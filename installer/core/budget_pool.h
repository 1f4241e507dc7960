#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace installer::core {

// As many worker threads as the machine has cores, up to four: a worker
// compressing a large file holds a coder of some 190 MiB, so more would cost
// memory for little gain.
[[nodiscard]] unsigned WorkerThreads();

// Runs jobs on worker threads, each job weighing the memory it will take: a
// job starts only while the weights of the jobs running stay within the
// budget (a job alone always may), and Submit waits until it can, so the
// caller never runs ahead of the work and memory stays bounded.
class BudgetPool {
 public:
  using Job = std::function<void(std::size_t worker)>;  // `worker`: 0 .. workers-1, for per-thread state

  BudgetPool(std::size_t workers, std::uint64_t budget);
  ~BudgetPool();  // lets the running jobs finish
  BudgetPool(const BudgetPool&) = delete;
  BudgetPool& operator=(const BudgetPool&) = delete;

  void Submit(std::uint64_t weight, Job job);
  void WaitForAll();

 private:
  struct Queued {
    Job job;
    std::uint64_t weight = 0;
  };
  void Work(std::size_t worker);

  const std::size_t workers_;
  const std::uint64_t budget_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Queued> queue_;
  std::size_t running_ = 0;  // submitted and not finished
  std::uint64_t weight_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace installer::core
