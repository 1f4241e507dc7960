/*
 * Checks that Console draws the progress bar on err and clears it with "\r\033[K" before any Line
 * or Box text, then redraws it. It redraws only when the percent changes. In JSON mode it writes
 * no lines, yet it still records every message.
 */
#include "common/terminal/console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace common::terminal {
namespace {

using progress::Operation;
using progress::Progress;

// The bar is 40 columns wide; at 25 % it has 10 '#' and 30 spaces, matching Bar(10, 25).
std::string Bar(int filled, int percent) {
  return "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(40 - filled), ' ') + "] " + std::to_string(percent) + "%";
}
const std::string kClear = "\r\033[K";

struct Streams {
  std::ostringstream out;
  std::ostringstream err;
};

TEST(Console, TheBarIsDrawnOnceAPercentAndNeverTornByLines) {
  Streams streams;
  {
    // The last two arguments are the JSON flag and whether a bar is drawn, as Case's json and
    // progress_bar show further down.
    Console console(streams.out, streams.err, false, true);
    console.ShowProgress({Operation::kWrite, 0, 4096});
    console.ShowProgress({Operation::kWrite, 1024, 4096});
    console.ShowProgress({Operation::kWrite, 1030, 4096});  // still 25 %
    console.Line("编程器:写器件完成!");
    console.Box("box");
    console.ShowProgress(Progress::Hidden());
    console.ShowProgress(Progress::Hidden());
    console.Line("after");
    console.ShowProgress({Operation::kRead, 4096, 4096});
  }
  EXPECT_EQ(streams.out.str(), "编程器:写器件完成!\nafter\n");
  // Traced step by step: 0 % draws, 25 % draws, and 1030 of 4096 is still 25 % so nothing is
  // drawn. Line clears the bar, prints on out and redraws it. Box clears, writes "box\n" to err
  // and redraws. The first Hidden clears, and the second does nothing. "after" brings no bar, 100
  // % draws, and the destructor clears it.
  EXPECT_EQ(streams.err.str(), Bar(0, 0) + Bar(10, 25) + kClear + Bar(10, 25) + kClear + "box\n" + Bar(10, 25) +
                                   kClear + Bar(40, 100) + kClear)
      << "a hidden bar is cleared once and stays off; the console takes its bar away when it goes";
}

TEST(Console, NoBarWhereNobodyWatchesAndNoLinesForJson) {
  struct Case {
    bool json;
    bool progress_bar;
    const char* out;
    const char* err;
  };
  for (const Case& c : {Case{false, false, "line\n", "box\n"}, Case{true, false, "", ""}, Case{true, true, "", ""}}) {
    SCOPED_TRACE(testing::Message() << "json " << c.json << ", bar " << c.progress_bar);
    Streams streams;
    Console console(streams.out, streams.err, c.json, c.progress_bar);
    console.ShowProgress({Operation::kPack, 0, 0});
    console.Line("line");
    console.Box("box");
    console.ShowProgress(Progress::Hidden());
    EXPECT_EQ(streams.out.str(), c.out);
    if (c.progress_bar) {
      EXPECT_EQ(streams.err.str(), Bar(0, 0) + kClear) << "the bar still goes to a terminal";
    } else {
      EXPECT_EQ(streams.err.str(), c.err);
    }
    // messages() holds the Line and Box texts in order in every case, JSON included.
    EXPECT_EQ(console.messages(), (std::vector<std::string>{"line", "box"}));
  }
}

}  // namespace
}  // namespace common::terminal
