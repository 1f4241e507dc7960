#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "workstation/debugger/frame_record.h"

namespace workstation::debugger {

// The run's frame records in arrival order. A run may stream for hours, so
// records live in large blocks: no per-record allocation, and the list never
// copies what it holds as it grows.
class RecordList {
 public:
  static constexpr std::size_t kBlockRecords = 1024;

  void Append(const FrameRecord& record);
  // Frees every record; what follows are records of `channels` channels.
  void Clear(int channels);

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  // The channel count of the run the records belong to.
  [[nodiscard]] int channels() const { return channels_; }
  [[nodiscard]] const FrameRecord& operator[](std::size_t index) const {
    return (*blocks_[index / kBlockRecords])[index % kBlockRecords];
  }

 private:
  using Block = std::array<FrameRecord, kBlockRecords>;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t size_ = 0;
  int channels_ = 0;
};

}  // namespace workstation::debugger
