// Every adapter command of orvik-cli with the simulated adapter unplugging
// itself after each of the reports the command sends in turn: the command
// ends (the CTest limit stands guard), says it failed when the unplug came
// before its result was known, never claims a write the chip does not hold,
// and leaves no file descriptor or thread behind.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/files/utf8_path.h"
#include "sim/simulated_adapter.h"
#include "tests/support/peer_transport.h"
#include "tests/support/process_figures.h"
#include "tests/workstation/cli/cli_fixture.h"

namespace workstation::cli {
namespace {

using test_support::Footprint;
using test_support::MeasureFootprint;

// The simulated adapter's delivery thread, let go from inside its own
// unplug, ends a moment after the command: the figures may take that moment
// to come back (a safety cap, not a delay).
Footprint MeasureOnceBackTo(const Footprint& before) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  Footprint now = MeasureFootprint();
  while (now != before && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    now = MeasureFootprint();
  }
  return now;
}

constexpr char kImage[] = "image.bin";
// A few bytes, none 0xFF, so that the write is short and the trim keeps them all.
const std::string kImageBytes("\x02\x00\x06\x75\x81\x07\x80\xFE", 8);

struct OperationCase {
  const char* name;
  int chip;
  std::vector<std::string> command;  // kImage stands for the image file
};

// The reports to unplug after: all of them, except in the middle of a long
// transfer, where one report is like the next and a sample stands for them.
std::vector<std::uint32_t> StepsToCut(std::uint32_t reports) {
  constexpr std::uint32_t kEveryStepUpTo = 64;
  constexpr std::uint32_t kEnds = 16;
  constexpr std::uint32_t kStride = 37;
  std::set<std::uint32_t> steps;
  for (std::uint32_t step = 1; step <= reports; ++step) {
    if (reports <= kEveryStepUpTo || step <= kEnds || step + kEnds > reports || step % kStride == 0) {
      steps.insert(step);
    }
  }
  return {steps.begin(), steps.end()};
}

class DisconnectTest : public CliTest, public ::testing::WithParamInterface<OperationCase> {
 protected:
  // The command against a fresh simulated chip; how many reports it sent.
  std::uint32_t Run(const sim::Faults& faults, int expected_code, bool expect_code, int& code,
                    std::vector<std::uint8_t>& flash, const std::string& answer_wait_ms = "1000") {
    const OperationCase& operation = GetParam();
    sim::SimOptions options;
    options.chip = operation.chip;
    options.faults = faults;
    auto adapter = std::make_shared<sim::SimulatedAdapter>(options);
    test_support::Served served(adapter);
    std::vector<std::string> arguments = {
        "--adapter", served.address(), "--chip", std::to_string(operation.chip), "--answer-wait-ms", answer_wait_ms};
    for (const std::string& word : operation.command) {
      arguments.push_back(word == kImage ? common::files::Utf8Of(image_) : word);
    }
    const CliResult result = Cli(arguments);
    code = result.code;
    if (expect_code) {
      EXPECT_EQ(result.code, expected_code) << result.out << result.err;
    }
    flash = adapter->Flash();
    return adapter->HostReports();
  }

  const std::filesystem::path image_ = dir_.Write(kImage, kImageBytes);
};

TEST_P(DisconnectTest, EndsAtEveryStepWithoutClaimingSuccessOrKeepingAnything) {
  int code = 0;
  std::vector<std::uint8_t> flash;
  const std::uint32_t reports = Run({}, kSuccess, true, code, flash);
  ASSERT_GT(reports, 0U);

  for (const std::uint32_t step : StepsToCut(reports)) {
    SCOPED_TRACE("unplugged after report " + std::to_string(step) + " of " + std::to_string(reports));
    sim::Faults faults;
    faults.disconnect_after = step;
    const Footprint before = MeasureFootprint();
    // The last report of an operation (leaving programming mode, switching
    // the target off) settles nothing: the result is known before it. An
    // unplug before the one ahead of it fails the command whatever the
    // timing, so a short wait for the answers that will not come keeps the
    // test quick.
    const bool settled = step + 1 >= reports;
    Run(faults, 0, false, code, flash, settled ? "1000" : "50");
    EXPECT_EQ(MeasureOnceBackTo(before), before);
    EXPECT_TRUE(code == kSuccess || code == kRefused || code == kNoAdapter) << code;
    if (!settled) {
      EXPECT_NE(code, kSuccess);
    }
    if (code == kSuccess && GetParam().command.front() == "program") {
      EXPECT_TRUE(std::equal(kImageBytes.begin(), kImageBytes.end(), flash.begin(), [](char a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a) == b;
      })) << "a write reported done that the chip does not hold";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, DisconnectTest,
    ::testing::Values(OperationCase{"connect", 7, {"connect"}}, OperationCase{"program", 7, {"program", kImage}},
                      OperationCase{"read", 7, {"read"}}, OperationCase{"read_config", 7, {"read-config"}},
                      OperationCase{"write_config", 2, {"write-config"}}, OperationCase{"trim", 1, {"trim"}},
                      OperationCase{"eeprom_write", 11, {"eeprom", "write", kImage}},
                      OperationCase{"eeprom_read", 11, {"eeprom", "read"}},
                      OperationCase{"erase_serial", 12, {"erase-serial"}}, OperationCase{"power", 7, {"power", "5v"}},
                      OperationCase{"debug", 5, {"debug", "--frames", "5"}}),
    [](const ::testing::TestParamInfo<OperationCase>& operation) { return std::string(operation.param.name); });

}  // namespace
}  // namespace workstation::cli
