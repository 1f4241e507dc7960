/*
 * Stores frame records in 1024-record heap blocks. Append adds a block only when all blocks are
 * full, so held records never move.
 */
#include "workstation/debugger/record_list.h"

namespace workstation::debugger {

void RecordList::Append(const FrameRecord& record) {
  if (size_ == blocks_.size() * kBlockRecords) blocks_.push_back(std::make_unique_for_overwrite<Block>());
  (*blocks_[size_ / kBlockRecords])[size_ % kBlockRecords] = record;
  ++size_;
}

void RecordList::Clear(int channels) {
  blocks_.clear();
  size_ = 0;
  channels_ = channels;
}

}  // namespace workstation::debugger
