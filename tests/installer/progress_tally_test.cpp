/*
 * Drives one ProgressTally through a table of progress codes and checks the bar each Apply
 * returns, then checks that Progress::Percent caps a sum past its range at a full bar.
 */
#include <gtest/gtest.h>

#include "installer/core/installer_view.h"

namespace installer::core {
namespace {

using common::progress::Operation;
using common::progress::Progress;

TEST(ProgressTally, RangeAdvanceAndClearMoveTheBarAsTheWindowDoes) {
  struct Step {
    ProgressCode code;
    std::uint64_t value;
    Progress bar;
    const char* why;
  };
  constexpr auto kPack = Operation::kPack;
  const Step steps[] = {
      {ProgressCode::kAdvance, 30, {kPack, 30, 0}, "no range yet"},
      {ProgressCode::kSetRange, 200, {kPack, 0, 200}, "a range starts the sum again"},
      {ProgressCode::kAdvance, 50, {kPack, 50, 200}, ""},
      {ProgressCode::kAdvance, 500, {kPack, 550, 200}, "the sum may pass the range"},
      {ProgressCode::kClearSum, 0, {Operation::kNone, 550, 200}, "clearing ends the operation; the bar stays"},
      {ProgressCode::kAdvance, 20, {kPack, 20, 200}, "the sum starts again, the range is kept"},
      {ProgressCode::kSetRange, 40, {kPack, 0, 40}, ""},
  };
  ProgressTally tally;
  for (const Step& step : steps) {
    // Every step reports as kPack, so only the ClearSum step's result shows kNone. The sum carries
    // from step to step: 0 after the 200 range, then 50, then 550.
    EXPECT_EQ(tally.Apply(kPack, step.code, step.value), step.bar) << step.why;
  }
  EXPECT_EQ((Progress{kPack, 550, 200}).Percent(), 100) << "a sum past the range shows a full bar";
}

}  // namespace
}  // namespace installer::core
