#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "installer/core/lzma_codec.h"

namespace installer::core {

// Reads and compresses files on worker threads while the package is being
// written. An LZMA1 stream is coded on one thread, so the speed-up comes
// from coding several files at once. Results are taken in list order, but
// workers start the largest waiting file first, so one big file does not
// end the pack on a single core; they do so only while the files started
// and not yet taken stay within a memory budget, and the file the taker
// needs next may always start, so the taker never waits on a file nobody
// works on.
class CompressionPipeline {
 public:
  struct Job {
    std::filesystem::path file;
    std::uint64_t size = 0;  // as the scan saw it, for the schedule
  };
  struct Result {
    std::string error;       // empty when the file was read and compressed
    std::uint64_t size = 0;  // as read
    CompressedBytes compressed;
  };

  CompressionPipeline(std::vector<Job> jobs, unsigned workers);
  ~CompressionPipeline();
  CompressionPipeline(const CompressionPipeline&) = delete;
  CompressionPipeline& operator=(const CompressionPipeline&) = delete;

  // The result of job `index`, waiting for it; indexes go 0, 1, 2, ...
  [[nodiscard]] Result Take(std::size_t index);

 private:
  void Work();
  // The job a free worker starts, or nullopt when none may start now.
  std::optional<std::size_t> NextJob();
  static Result Compress(const std::filesystem::path& file);

  const std::vector<Job> jobs_;
  std::vector<std::size_t> by_size_;  // job indexes, largest first
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> started_;
  std::vector<std::optional<Result>> results_;
  std::size_t lowest_unstarted_ = 0;
  std::size_t largest_unstarted_ = 0;  // position in by_size_
  std::uint64_t held_ = 0;             // bytes of the jobs started and not yet taken
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace installer::core
