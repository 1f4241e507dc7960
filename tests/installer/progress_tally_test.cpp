#include <gtest/gtest.h>

#include "installer/core/installer_view.h"

namespace installer::core {
namespace {

TEST(ProgressTally, RangeAdvanceAndClearMoveTheBarAsTheWindowDoes) {
  ProgressTally tally;
  EXPECT_EQ(tally.Percent(), 0) << "no range yet";
  tally.Apply(Progress::kSetRange, 200);
  tally.Apply(Progress::kAdvance, 50);
  EXPECT_EQ(tally.Percent(), 25);
  tally.Apply(Progress::kAdvance, 500);
  EXPECT_EQ(tally.Percent(), 100) << "a sum past the range shows a full bar";
  tally.Apply(Progress::kClearSum, 0);
  EXPECT_EQ(tally.sum(), 0U);
  EXPECT_EQ(tally.total(), 200U) << "clearing keeps the range";
  tally.Apply(Progress::kAdvance, 20);
  tally.Apply(Progress::kSetRange, 40);
  EXPECT_EQ(tally.Percent(), 0) << "a new range starts the sum again";
}

}  // namespace
}  // namespace installer::core
