/*
 * Checks that Percent gives a whole number that stops at 100 and is 0 when the total is 0. Also
 * checks that Hidden is not shown, and that Completed sets done to total but keeps a hidden bar
 * hidden.
 */
#include "common/progress/progress.h"

#include <gtest/gtest.h>

namespace common::progress {
namespace {

TEST(Progress, PercentIsWholeAndStopsAtAFullBar) {
  struct Case {
    std::uint64_t done;
    std::uint64_t total;
    int percent;
  };
  for (const auto& [done, total, percent] : {
           Case{1024, 4096, 25},
           Case{0, 4096, 0},
           Case{32, 33, 96},  // integer division, never rounded up
           Case{33, 33, 100},
           Case{64, 33, 100},  // a last block past the end
           Case{7, 0, 0},      // no total yet
           Case{0xFFFFFFFFULL, 0xFFFFFFFFULL, 100},
       }) {
    EXPECT_EQ((Progress{Operation::kWrite, done, total}).Percent(), percent) << done << " of " << total;
  }
}

TEST(Progress, HiddenAndCompleted) {
  EXPECT_FALSE(Progress::Hidden().shown());
  EXPECT_TRUE((Progress{Operation::kRead, 0, 10}).shown());

  EXPECT_EQ((Progress{Operation::kRead, 3, 10}).Completed(), (Progress{Operation::kRead, 10, 10}));
  EXPECT_EQ((Progress{Operation::kWrite, 0, 0}).Completed().Percent(), 100) << "nothing to move still fills the bar";
  EXPECT_FALSE((Progress{Operation::kNone, 0, 10}).Completed().shown()) << "a hidden bar stays hidden";
}

}  // namespace
}  // namespace common::progress
