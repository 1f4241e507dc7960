/*
 * Turns progress codes into the bar's reading: kSetRange starts a new total, kAdvance adds to a
 * running sum that becomes the position, and kClearSum zeroes the sum while the position stays
 * where it was.
 */
#include "installer/core/installer_view.h"

namespace installer::core {

using common::progress::Operation;
using common::progress::Progress;

Progress ProgressTally::Apply(Operation operation, ProgressCode code, std::uint64_t value) {
  switch (code) {
    case ProgressCode::kSetRange:
      total_ = value;
      sum_ = 0;
      position_ = 0;
      break;
    case ProgressCode::kAdvance:
      sum_ += value;
      position_ = sum_;
      break;
    case ProgressCode::kClearSum:
      sum_ = 0;
      // For example, a range of 100 and advances of 30 and 20 put the bar at 50; clearing answers
      // with kNone at 50 of 100.
      return {Operation::kNone, position_, total_};
  }
  return {operation, position_, total_};
}

}  // namespace installer::core
