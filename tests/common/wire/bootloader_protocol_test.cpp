// The bootloader's command set written down once, as plain numbers, apart
// from the header the updater and the simulated bootloader both compile
// against. Each row is checked against the report the updater builds and
// against the answer the simulator gives to the command built by hand.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numeric>

#include "tests/common/wire/hand_built_host.h"
#include "updater/core/boot_commands.h"

namespace common::wire {
namespace {

struct Exchange {
  const char* name;
  std::function<void(Report&)> put;  // how the updater builds it; empty: the updater never sends it
  Bytes command;                     // byte 1 and the fixed parameters
  std::optional<std::uint8_t> answer_code;
  Bytes answer;
};

constexpr std::uint32_t kBlockAt = 0x1FE0;  // page 7, row 15, second half

std::array<std::uint8_t, 32> Block() {
  std::array<std::uint8_t, 32> block;
  std::iota(block.begin(), block.end(), std::uint8_t{0x40});
  return block;
}

const std::vector<Exchange>& CommandSet() {
  static const std::vector<Exchange> rows = {
      {"connect", [](Report& out) { updater::core::PutConnect(out); }, {{1, 0xE0}, {2, 0xAA}}, 0xE0, {}},
      {"connect without its key", {}, {{1, 0xE0}, {2, 0xAB}}, std::nullopt, {}},
      // R[2] = 1 reports a completed erase.
      {"erase", [](Report& out) { updater::core::PutErase(out); }, {{1, 0xE1}, {2, 0x40}}, 0xE1, {{2, 1}}},
      {"erase without its key", {}, {{1, 0xE1}, {2, 0x41}}, 0xE1, {{2, 0}}},
      // Answered 0xE3 with bytes 2..36 repeated.
      {"write",
       [](Report& out) { updater::core::PutWrite(out, kBlockAt, Block()); },
       {{1, 0xE2}, {2, 7}, {3, 15}, {4, 1}, {5, 0x40}, {36, 0x5F}, {37, 0xFF}, {64, 0xFF}},
       0xE3,
       {{2, 7}, {3, 15}, {4, 1}, {5, 0x40}, {36, 0x5F}}},
      {"finish, image complete",
       [](Report& out) { updater::core::PutFinish(out, true); },
       {{1, 0xE4}, {2, 1}},
       0xE4,
       {}},
      {"finish, abandoned", [](Report& out) { updater::core::PutFinish(out, false); }, {{1, 0xE4}, {2, 0}}, 0xE4, {}},
  };
  return rows;
}

// A report as the host builds it: byte 1 and the row's bytes, the block's
// data for a write.
Report HandBuilt(const Exchange& row) {
  Report report{};
  for (const auto& [at, value] : row.command) report[at] = value;
  if (report[1] == 0xE2) {
    const auto block = Block();
    std::copy(block.begin(), block.end(), report.begin() + 5);
    std::fill(report.begin() + 37, report.end(), std::uint8_t{0xFF});
  }
  return report;
}

TEST(BootloaderProtocol, TheUpdaterBuildsEveryCommandWithItsFixedBytes) {
  for (const Exchange& row : CommandSet()) {
    if (!row.put) continue;
    Report out{};
    row.put(out);
    ExpectBytes(out, std::nullopt, row.command, row.name);
  }
}

TEST(BootloaderProtocol, TheSimulatorAnswersEveryCommandBuiltByHand) {
  for (const Exchange& row : CommandSet()) {
    SCOPED_TRACE(row.name);
    sim::SimOptions options;
    options.mode = sim::SimOptions::Mode::kBootloader;
    HandBuiltHost host(options);
    const Report command = HandBuilt(row);
    if (!row.answer_code) {
      EXPECT_FALSE(host.Answers(command, Built(0xE4, {{2, 0}}))) << "no answer expected";
      continue;
    }
    const auto answer = host.Answer(command);
    if (!answer) {
      ADD_FAILURE() << "no answer came";
      continue;
    }
    ExpectBytes(*answer, row.answer_code, row.answer, row.name);
  }
}

}  // namespace
}  // namespace common::wire
