// The page's display settings in Parameters.ini, and the Y ranges that refuse Start.
#include "workstation/debugger/display_settings.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "workstation/debugger/debug_texts.h"

namespace workstation::debugger {
namespace {

// Reading a profile file that does not exist must give a default-constructed DisplaySettings; a
// partial file overrides only the keys it holds and leaves every other field at its default.
TEST(DisplaySettings, DefaultsFillWhatTheFileLacks) {
  test_support::TempDir dir;
  // The path only names a file inside the fresh temporary directory, so nothing exists behind it.
  const common::ini::PrivateProfile missing(dir / "Parameters.ini");
  EXPECT_EQ(ReadDisplaySettings(missing), DisplaySettings{});

  // Four keys are given: two plain numbers, m_data_type=258 to check narrowing, and m_blmax=x to
  // check a value that is not a number.
  const common::ini::PrivateProfile partial(
      dir.Write("partial.ini", "[BebugParameters]\r\nm_dmin=-50\r\nm_vcc=7\r\nm_data_type=258\r\nm_blmax=x\r\n"));
  DisplaySettings expected;
  expected.differ_min = -50;
  expected.supply = 7;        // kept as it is, and still sent
  // 258 is 256 + 2, so keeping one byte leaves 2.
  expected.data_kind = 2;     // the kind is held in one byte
  expected.baseline_max = 0;  // the profile rules read a number from "x" as 0
  EXPECT_EQ(ReadDisplaySettings(partial), expected);
}

// Saving keeps the section already in the file and writes all eight debug keys, including those
// still at their defaults, in a fixed order after it.
TEST(DisplaySettings, SaveWritesEveryKeyInThePagesOrder) {
  test_support::TempDir dir;
  common::ini::PrivateProfile parameters(dir.Write("Parameters.ini", "[InitParameters]\r\nm_ictype=5\r\n"));
  DisplaySettings settings;
  settings.rawdata_max = 4000;
  settings.data_kind = 0;
  ASSERT_EQ(SaveDisplaySettings(parameters, settings), "");
  std::string written = test_support::ReadFile(parameters.path());
  // Carriage returns are removed and runs of newlines are folded to one, so the comparison does
  // not depend on the line endings or blank lines the profile writer emits.
  std::erase(written, '\r');
  while (written.find("\n\n") != std::string::npos) written.erase(written.find("\n\n"), 1);
  EXPECT_EQ(written,
            "[InitParameters]\nm_ictype=5\n[BebugParameters]\nm_blmin=0\nm_blmax=8192\nm_rdmin=0\n"
            "m_rdmax=4000\nm_dmin=-1000\nm_dmax=1000\nm_vcc=1\nm_data_type=0\n");
  // Reading back what was saved must return the same settings, so saving and reading use the same
  // keys.
  EXPECT_EQ(ReadDisplaySettings(parameters), settings);
}

// YLimitRefusal returns the text of the first graph whose minimum is not strictly below its
// maximum, and nothing when all three ranges ascend.
TEST(DisplaySettings, StartIsRefusedByTheFirstRangeThatIsNotAscending) {
  struct Case {
    GraphKind graph;
    YLimits limits;
    std::optional<std::string_view> refusal;
  };
  for (const auto& [graph, limits, refusal] : {
           // Equal limits, 100..100, count as not ascending and are refused.
           Case{GraphKind::kBaseline, {100, 100}, texts::kBaselineLimits},
           Case{GraphKind::kBaseline, {0, 1}, std::nullopt},
           Case{GraphKind::kRawdata, {9000, 8192}, texts::kRawdataLimits},
           Case{GraphKind::kDiffer, {-1000, -2000}, texts::kDifferLimits},  // signed comparison
           Case{GraphKind::kDiffer, {-2000, -1000}, std::nullopt},
       }) {
    DisplaySettings settings;
    SetLimits(settings, graph, limits);
    EXPECT_EQ(YLimitRefusal(settings), refusal) << limits.min << ".." << limits.max;
    // SetLimits must store the range where LimitsOf finds it for the same graph.
    EXPECT_EQ(LimitsOf(settings, graph).min, limits.min);
  }
  // Rawdata and Baseline are both refused here, so the Baseline text coming back shows the check
  // order.
  DisplaySettings both;
  SetLimits(both, GraphKind::kRawdata, {1, 1});
  SetLimits(both, GraphKind::kBaseline, {1, 1});
  EXPECT_EQ(YLimitRefusal(both), texts::kBaselineLimits) << "Baseline is checked first";
}

}  // namespace
}  // namespace workstation::debugger
