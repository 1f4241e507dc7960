// One-click writes under random fault schedules of the simulated adapter.
// Whatever goes wrong, the chain ends, and the page claims success exactly
// when the chip holds the image byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/workstation/operations/operations_harness.h"

namespace operations_test {
namespace {

using workstation::operations::OperationOutcome;
using workstation::operations::ResultPicture;

constexpr int kRuns = 200;
// Far beyond any answer's time (microseconds) on an idle machine: only a
// lost one reaches it.
constexpr auto kAnswerWait = 100ms;
// A link that stays silent this long has nothing more to say: the device
// went away, or an answer outside a transfer was lost and the page waits.
// Only schedules that can lose an answer are ever ended by it, and what the
// test checks holds at any moment of a chain; waiting longer shows more.
constexpr auto kQuiet = 3 * kAnswerWait;
// Far beyond the longest chain (five attempts at every transfer); only a
// chain that never ends gets there.
constexpr auto kPatience = 5s;

struct Schedule {
  int IC_type = 0;
  std::vector<std::uint8_t> image;
  sim::Faults faults;
  std::string text;           // as the simulator's --faults option spells it
  bool can_go_quiet = false;  // an answer may never come
  bool harmless = true;       // nothing in it can stop a good write
};

void Add(Schedule& schedule, const std::string& fault) { schedule.text += (schedule.text.empty() ? "" : ",") + fault; }

Schedule RandomSchedule(std::uint32_t seed) {
  std::mt19937 random(seed);
  const auto uniform = [&](std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(random);
  };
  Schedule schedule;
  schedule.IC_type = static_cast<int>(uniform(0, 13));
  schedule.image.resize(uniform(1, 2048));
  for (auto& byte : schedule.image) byte = static_cast<std::uint8_t>(uniform(0, 255));
  // The loader trims trailing 0xFF bytes; the image keeps its length.
  if (schedule.image.back() == 0xFF) schedule.image.back() = 0x00;

  // Host reports of a whole write after the version request (report 1):
  // ready, enter, read configuration, erase, stage, two headers, the data
  // reports both ways and the exit.
  const std::uint32_t pieces = static_cast<std::uint32_t>((schedule.image.size() + 63) / 64);
  const std::uint32_t last_report = 9 + 2 * pieces;
  sim::Faults& faults = schedule.faults;
  // No fault, one, or two of different kinds; drops and corrupt reads come twice as often.
  std::vector<int> kinds = {0, 0, 1, 2, 2, 3, 4, 5, 6};
  std::shuffle(kinds.begin(), kinds.end(), random);
  const std::uint32_t count = uniform(0, 9) == 0 ? 0 : uniform(1, 2);
  if (count == 2 && kinds[0] == kinds[1]) kinds.erase(kinds.begin() + 1);
  for (std::uint32_t i = 0; i < count; ++i) {
    switch (kinds[i]) {
      case 0:
        faults.drop_answer_to = uniform(2, last_report);
        Add(schedule, "drop:" + std::to_string(*faults.drop_answer_to));
        schedule.can_go_quiet = true;
        schedule.harmless = false;
        break;
      case 1:
        faults.refuse_flash = true;
        Add(schedule, "refuse-flash");
        schedule.harmless = false;
        break;
      case 2: {
        // Mostly inside the image, sometimes just past it (harmless there).
        const auto size = static_cast<std::uint32_t>(schedule.image.size());
        faults.corrupt_read_at = uniform(0, size + size / 8);
        Add(schedule, "corrupt-read:" + std::to_string(*faults.corrupt_read_at));
        schedule.harmless = schedule.harmless && *faults.corrupt_read_at >= size;
        break;
      }
      case 3:
        faults.prog_fail = true;
        Add(schedule, "prog-fail");
        schedule.harmless = false;
        break;
      case 4:
        faults.bad_config = true;
        Add(schedule, "bad-config");
        schedule.harmless = false;
        break;
      case 5:
        faults.disconnect_after = uniform(2, last_report);
        Add(schedule, "disconnect:" + std::to_string(*faults.disconnect_after));
        schedule.can_go_quiet = true;
        schedule.harmless = false;
        break;
      default:
        // Late answers go through the simulator's delivery thread.
        faults.delay_us = uniform(1, 2000);
        Add(schedule, "delay:" + std::to_string(faults.delay_us));
        break;
    }
  }
  return schedule;
}

std::string Describe(std::uint32_t seed, const Schedule& schedule) {
  std::ostringstream text;
  text << "seed " << seed << ": IC_type " << schedule.IC_type << ", " << schedule.image.size()
       << "-byte image, faults \"" << schedule.text << "\"";
  return text.str();
}

void RunSchedule(std::uint32_t seed) {
  const Schedule schedule = RandomSchedule(seed);
  SCOPED_TRACE(Describe(seed, schedule));
  // The tap loses the answer, so a transfer gives up on it at once.
  sim::Faults simulated = schedule.faults;
  simulated.drop_answer_to.reset();
  // A schedule that cannot lose an answer waits as long as a slow machine
  // needs: only a lost answer may end a transfer's wait.
  const auto answer_wait = schedule.can_go_quiet ? kAnswerWait : std::chrono::milliseconds(kPatience);
  OperationsHarness h({.IC_type = schedule.IC_type, .faults = simulated, .answer_wait = answer_wait});
  ASSERT_TRUE(h.Connect());
  if (const auto lost = schedule.faults.drop_answer_to) {
    h.Lose([&h, report = *lost](const Report&, const Report&) { return h.adapter->sim().HostReports() == report; });
  }
  h.Open(schedule.image);
  ASSERT_EQ(h.buffers->write.length, schedule.image.size());

  h.operations->OneClickWrite();
  // The chain ends: the finish routine ran and its exit was answered, or the
  // link fell silent where the schedule lets an answer go missing.
  bool ended = h.RunUntilQuietOr([&] { return h.ended(); }, kQuiet, kPatience);
  if (ended && !h.ended() && !schedule.can_go_quiet) {
    // Nothing in this schedule loses an answer: a slow machine paused.
    ended = h.RunUntil([&] { return h.ended(); }, kPatience);
  }
  ASSERT_TRUE(ended) << "the chain did not end";
  if (!schedule.can_go_quiet) {
    EXPECT_TRUE(h.ended()) << "the finish routine did not run";
  }

  const int successes = h.view.Count("芯片烧录成功!");
  EXPECT_LE(successes, 1);
  if (successes > 0) {
    EXPECT_TRUE(FlashHolds(h.Flash(), schedule.image)) << "success claimed, but the chip holds another image";
    EXPECT_EQ(h.view.picture(), ResultPicture::kOk);
  } else if (h.view.finished > 0) {
    EXPECT_EQ(h.view.picture(), ResultPicture::kNg);
  }
  EXPECT_EQ(h.operations->outcome() == OperationOutcome::kSucceeded, successes > 0)
      << "outcome " << static_cast<int>(h.operations->outcome());
  if (schedule.harmless) {
    EXPECT_EQ(successes, 1) << "a schedule without a real fault failed the write";
  }
}

TEST(FaultSchedule, OneClickWriteEndsAndClaimsSuccessOnlyForTheRightImage) {
  for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
    RunSchedule(seed);
    // The first schedule that breaks a property is the one to look at.
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace operations_test
