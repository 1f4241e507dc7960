/*
 * Checks how FrameAssembler rebuilds frames from 0xB3 reports. Frame builds a frame in layout A, B
 * or C with at most one defect. Fragments splits it into one to three reports, each carrying an
 * index, a big-endian length and up to 60 payload bytes. The table test feeds those reports with
 * an IC_type and a channel count and compares the outcome with kGood, kBad or a silent drop.
 * Further tests cover fragments that arrive out of turn, a three-report frame missing its middle
 * fragment, and one-report frames arriving while a longer frame is pending.
 */
#include "workstation/link/frame_assembler.h"

#include <gtest/gtest.h>

#include <bit>
#include <numeric>
#include <optional>
#include <vector>

namespace workstation::link {
namespace {

using common::hid::Report;
using Outcome = FrameAssembler::Outcome;

// Layout A is 0xAE 0xAE, the data, then 00 00 FF FF. Layouts B and C are 0xAE, the data, a parity
// byte, a length byte, the flags (three bytes for B, four for C) and a closing 0xFF.
enum class Layout { kA, kB, kC };
enum class Damage { kNone, kParity, kLength, kEnd };

// The data holds four bytes per channel, counting up from seed. For example, Data(4, 0x10) gives
// the 16 bytes 0x10..0x1F.
std::vector<std::uint8_t> Data(int channels, std::uint8_t seed) {
  std::vector<std::uint8_t> data(4 * static_cast<std::size_t>(channels));
  std::iota(data.begin(), data.end(), seed);
  return data;
}

// A frame as the adapter builds it, with one optional defect.
std::vector<std::uint8_t> Frame(Layout layout, const std::vector<std::uint8_t>& data, std::uint32_t flags,
                                Damage damage = Damage::kNone) {
  // For B and C, the parity byte lands at index p+1 and the length byte at p+2, which the damage
  // steps below index. A frame is p+7 bytes in B and p+8 in C. Layout A comes to p+6, so 16
  // channels make 70 bytes.
  const std::size_t p = data.size();
  std::vector<std::uint8_t> f{0xAE};
  if (layout == Layout::kA) {
    f.push_back(0xAE);
    f.insert(f.end(), data.begin(), data.end());
    f.insert(f.end(), {0x00, 0x00, 0xFF, 0xFF});
  } else {
    f.insert(f.end(), data.begin(), data.end());
    int ones = 0;
    for (auto b : data) ones += std::popcount(b);
    // Parity is the low bit of the number of one bits across all data bytes.
    f.push_back(static_cast<std::uint8_t>(ones & 1));
    f.push_back(static_cast<std::uint8_t>(p));
    // The flags go in big-endian order: 0x00ABCDEF becomes AB CD EF in B and 00 AB CD EF in C.
    for (int shift = layout == Layout::kB ? 16 : 24; shift >= 0; shift -= 8) f.push_back(std::uint8_t(flags >> shift));
    f.push_back(0xFF);
  }
  if (damage == Damage::kParity) f[p + 1] ^= 1;
  if (damage == Damage::kLength) f[p + 2] += 1;
  if (damage == Damage::kEnd) f.back() = 0x00;
  return f;
}

// The 0xB3 reports of a frame; the length field may claim more than the
// frame holds, as an adapter padding its frames would.
std::vector<Report> Fragments(const std::vector<std::uint8_t>& frame, std::optional<std::size_t> declared = {}) {
  // The report count follows the declared length, not the frame size: 60 or less gives one report,
  // 120 or less gives two, anything longer gives three. A 48-byte frame declared as 130 therefore
  // spans three reports.
  const std::size_t length = declared.value_or(frame.size());
  const std::size_t count = length <= 60 ? 1 : length <= 120 ? 2 : 3;
  std::vector<Report> reports(count);
  for (std::size_t index = 0; index < count; ++index) {
    Report& r = reports[index];
    r[1] = 0xB3;
    r[2] = static_cast<std::uint8_t>(index);
    r[3] = static_cast<std::uint8_t>(length >> 8);
    r[4] = static_cast<std::uint8_t>(length);
    const std::size_t at = index * 60;
    // Reports that start past the real frame bytes get only the header fields, and their payload
    // stays as constructed.
    if (at < frame.size())
      std::copy(frame.begin() + at, frame.begin() + std::min(frame.size(), at + 60), r.begin() + 5);
  }
  return reports;
}

struct Case {
  const char* name;
  int IC_type;
  int channels;
  Layout layout;
  Damage damage;
  std::optional<std::size_t> declared_length;
  std::optional<Outcome> expected;  // nullopt: dropped without a status
  // Layout A carries no flags, so a good A frame is expected to report the previous word passed to
  // Feed, 0xDEAD.
  std::uint32_t key_flags;          // after a good frame (previous word: 0xDEAD)
};

class FrameTableTest : public ::testing::TestWithParam<Case> {};

// Every report before the last must yield kIncomplete. An expected value of nullopt means the last
// report must also yield kIncomplete, so the frame disappears without a status.
TEST_P(FrameTableTest, ChecksByFamilyAndReportCount) {
  const Case& c = GetParam();
  const auto data = Data(c.channels, 0x10);
  FrameAssembler assembler;
  std::vector<FrameAssembler::Result> results;
  for (const Report& r : Fragments(Frame(c.layout, data, 0x00ABCDEF, c.damage), c.declared_length)) {
    results.push_back(assembler.Feed(r, c.IC_type, c.channels, 0xDEAD));
  }
  for (std::size_t i = 0; i + 1 < results.size(); ++i) EXPECT_EQ(results[i].outcome, Outcome::kIncomplete);
  const auto& last = results.back();
  if (!c.expected) {
    EXPECT_EQ(last.outcome, Outcome::kIncomplete);
    return;
  }
  ASSERT_EQ(last.outcome, *c.expected);
  if (last.outcome == Outcome::kGood) {
    EXPECT_TRUE(std::equal(data.begin(), data.end(), last.frame.data.begin()));
    EXPECT_EQ(last.frame.channels, c.channels);
    EXPECT_EQ(last.frame.key_flags, c.key_flags);
  }
}

// The table shows the pattern. A damaged parity is caught in one-report B frames and in two-report
// C frames, but passes in one-report and three-report C frames. IC_type 13 with 10 channels
// declared at 130 bytes is read as layout B. IC_type 4 with 30 channels (129 bytes, three reports)
// is dropped.
INSTANTIATE_TEST_SUITE_P(
    Families, FrameTableTest,
    ::testing::Values(
        Case{"A_one_report", 1, 4, Layout::kA, Damage::kNone, {}, Outcome::kGood, 0xDEAD},
        Case{"A_no_channels", 0, 0, Layout::kA, Damage::kNone, {}, Outcome::kGood, 0xDEAD},
        Case{"A_two_reports", 2, 16, Layout::kA, Damage::kNone, {}, Outcome::kGood, 0xDEAD},
        Case{"A_bad_end", 2, 4, Layout::kA, Damage::kEnd, {}, Outcome::kBad, 0},
        Case{"B_one_report", 5, 8, Layout::kB, Damage::kNone, {}, Outcome::kGood, 0xABCDEF},
        Case{"B_one_report_bad_parity", 5, 8, Layout::kB, Damage::kParity, {}, Outcome::kBad, 0},
        Case{"B_two_reports_24", 3, 24, Layout::kB, Damage::kNone, {}, Outcome::kGood, 0xABCDEF},
        Case{"B_two_reports_bad_length", 3, 24, Layout::kB, Damage::kLength, {}, Outcome::kBad, 0},
        Case{"B_two_reports_25_uses_C", 9, 25, Layout::kC, Damage::kNone, {}, Outcome::kGood, 0x00ABCDEF},
        Case{"B_three_reports_dropped", 4, 30, Layout::kC, Damage::kNone, {}, std::nullopt, 0},
        Case{"C_one_report_markers_only", 10, 8, Layout::kC, Damage::kParity, {}, Outcome::kGood, 0x00ABCDEF},
        Case{"C_one_report_bad_length_passes", 13, 8, Layout::kC, Damage::kLength, {}, Outcome::kGood, 0x00ABCDEF},
        Case{"C_two_reports_bad_parity", 11, 20, Layout::kC, Damage::kParity, {}, Outcome::kBad, 0},
        Case{"C_three_reports_32_markers_only", 12, 32, Layout::kC, Damage::kParity, {}, Outcome::kGood, 0x00ABCDEF},
        Case{"C_three_reports_few_channels_layout_B", 13, 10, Layout::kB, Damage::kNone, 130, Outcome::kGood, 0xABCDEF},
        Case{"C_three_reports_few_channels_bad_parity", 13, 10, Layout::kB, Damage::kParity, 130, Outcome::kBad, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// This builds a single report by hand: every payload byte is set to fill, and the index and length
// are set separately.
Report Fragment(std::uint8_t index, std::size_t length, std::uint8_t fill) {
  Report r{};
  r[1] = 0xB3;
  r[2] = index;
  r[3] = static_cast<std::uint8_t>(length >> 8);
  r[4] = static_cast<std::uint8_t>(length);
  std::fill(r.begin() + 5, r.end(), fill);
  return r;
}

// Fragment 1 counts only while a frame is pending, and a second fragment 0 does not replace the
// first one. This is why data[0] is 1, the seed of the original frame, and not 0x00.
TEST(FrameAssembler, FragmentsOutOfTurnAreIgnored) {
  const auto frame = Frame(Layout::kA, Data(16, 1), 0);  // 70 bytes: two reports
  const auto parts = Fragments(frame);
  FrameAssembler assembler;
  EXPECT_EQ(assembler.Feed(parts[1], 0, 16, 0).outcome, Outcome::kIncomplete) << "fragment 1 with nothing pending";
  EXPECT_EQ(assembler.Feed(parts[0], 0, 16, 0).outcome, Outcome::kIncomplete);
  EXPECT_EQ(assembler.Feed(Fragment(0, 70, 0x00), 0, 16, 0).outcome, Outcome::kIncomplete)
      << "a second fragment 0 is ignored, the first stays";
  const auto result = assembler.Feed(parts[1], 0, 16, 0);
  ASSERT_EQ(result.outcome, Outcome::kGood);
  EXPECT_EQ(result.frame.data[0], 1);
  EXPECT_EQ(assembler.Feed(Fragment(2, 70, 0), 0, 16, 0).outcome, Outcome::kIncomplete)
      << "fragment 2 of a two-report frame";
}

// The flags sit at bytes 129..132, inside fragment 2. When fragment 1 is missing, the second frame
// is completed with the fragment 1 kept from the first frame.
TEST(FrameAssembler, ThreeReportFrameNeedsNoMiddleFragmentInTurn) {
  const auto parts = Fragments(Frame(Layout::kC, Data(32, 3), 0x01020304));  // 136 bytes
  FrameAssembler assembler;
  assembler.Feed(parts[0], 10, 32, 0);
  assembler.Feed(parts[1], 10, 32, 0);
  ASSERT_EQ(assembler.Feed(parts[2], 10, 32, 0).outcome, Outcome::kGood);
  // Fragment 1 is missing this time: the one kept from the last frame fills in.
  assembler.Feed(parts[0], 10, 32, 0);
  const auto result = assembler.Feed(parts[2], 10, 32, 0);
  ASSERT_EQ(result.outcome, Outcome::kGood);
  EXPECT_EQ(result.frame.key_flags, 0x01020304U);
}

// The 20-channel C frame is 89 bytes, so it needs two reports. The 8-channel frame in between
// completes on its own and leaves the pending state alone, so two[1] still finishes the first
// frame.
TEST(FrameAssembler, OneReportFramesDoNotTouchAPendingFrame) {
  const auto two = Fragments(Frame(Layout::kC, Data(20, 7), 0));
  const auto one = Fragments(Frame(Layout::kC, Data(8, 9), 0));
  FrameAssembler assembler;
  assembler.Feed(two[0], 10, 20, 0);
  EXPECT_EQ(assembler.Feed(one[0], 10, 8, 0).outcome, Outcome::kGood);
  EXPECT_NE(assembler.Feed(two[1], 10, 20, 0).outcome, Outcome::kIncomplete)
      << "the one-report frame left the pending flag as it was";
}

}  // namespace
}  // namespace workstation::link
