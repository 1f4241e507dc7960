/*
 * The constructor orders the job indexes by size and starts the workers. Each worker picks a job
 * under the mutex, reads and compresses the file outside it, stores the result and repeats. Take
 * waits for a given index, moves its result out and releases its bytes from the budget, which lets
 * NextJob pick large files again. Workers stop once every job has started, or after their current
 * job once the destructor sets stopping_.
 */
#include "installer/core/compression_pipeline.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "common/files/read_file.h"
#include "common/files/utf8_path.h"

namespace installer::core {
namespace {

// What the files started ahead of their turn may hold, counted as the bytes
// they read: a typical package fits whole, a huge one is worked through in
// list order.
constexpr std::uint64_t kAheadBudget = std::uint64_t{256} << 20;

}  // namespace

CompressionPipeline::CompressionPipeline(std::vector<Job> jobs, unsigned workers)
    : jobs_(std::move(jobs)), by_size_(jobs_.size()), started_(jobs_.size(), false), results_(jobs_.size()) {
  // stable_sort keeps list order among files of equal size.
  std::iota(by_size_.begin(), by_size_.end(), std::size_t{0});
  std::stable_sort(by_size_.begin(), by_size_.end(),
                   [this](std::size_t a, std::size_t b) { return jobs_[a].size > jobs_[b].size; });
  // There are never more threads than jobs, and always at least one: 4 workers for 2 jobs start 2
  // threads.
  const std::size_t count = std::clamp<std::size_t>(workers, 1, std::max<std::size_t>(jobs_.size(), 1));
  for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

CompressionPipeline::~CompressionPipeline() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& worker : workers_) worker.join();
}

CompressionPipeline::Result CompressionPipeline::Take(std::size_t index) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return results_[index].has_value(); });
  Result result = std::move(*results_[index]);
  results_[index].reset();
  // Releasing the taken job's bytes lowers held_, so later calls to NextJob may pick a large file
  // again.
  held_ -= jobs_[index].size;
  lock.unlock();
  changed_.notify_all();
  return result;
}

std::optional<std::size_t> CompressionPipeline::NextJob() {
  while (lowest_unstarted_ < jobs_.size() && started_[lowest_unstarted_]) ++lowest_unstarted_;
  while (largest_unstarted_ < by_size_.size() && started_[by_size_[largest_unstarted_]]) ++largest_unstarted_;
  // Returns nullopt only when every job has started; otherwise it always returns some job.
  if (lowest_unstarted_ == jobs_.size()) return std::nullopt;
  const std::size_t largest = by_size_[largest_unstarted_];
  // With 200 MiB held and a largest waiting file of 100 MiB, the total of 300 MiB exceeds the 256
  // MiB budget. The earliest unstarted job in list order starts instead, even if that takes held_
  // over the budget.
  const std::size_t job = held_ + jobs_[largest].size <= kAheadBudget ? largest : lowest_unstarted_;
  started_[job] = true;
  held_ += jobs_[job].size;
  return job;
}

void CompressionPipeline::Work() {
  for (;;) {
    std::optional<std::size_t> job;
    {
      std::lock_guard lock(mutex_);
      // Once stopping_ is set, no new job is picked and the worker returns.
      if (!stopping_) job = NextJob();
    }
    if (!job) return;
    Result result = Compress(jobs_[*job].file);
    {
      std::lock_guard lock(mutex_);
      results_[*job] = std::move(result);
    }
    changed_.notify_all();
  }
}

CompressionPipeline::Result CompressionPipeline::Compress(const std::filesystem::path& file) {
  Result result;
  try {
    const auto contents = common::files::ReadWholeFile(file);
    if (contents.status != common::files::FileContents::Status::kRead) {
      result.error = common::files::Utf8Of(file) + ": cannot be read";
      return result;
    }
    result.size = contents.bytes.size();
    // An empty file is reported with size 0 and no compressed data.
    if (result.size == 0) return result;
    result.compressed =
        CompressRaw({reinterpret_cast<const std::uint8_t*>(contents.bytes.data()), contents.bytes.size()});
    if (!result.compressed.error.empty()) result.error = common::files::Utf8Of(file) + ": " + result.compressed.error;
  } catch (const std::bad_alloc&) {
    result.error = common::files::Utf8Of(file) + ": not enough memory to read and compress it";
  }
  return result;
}

}  // namespace installer::core
