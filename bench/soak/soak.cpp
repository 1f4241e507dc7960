// soak: long runs of the whole workstation against the simulated adapter,
// served over TCP in this process, as orvik-cli runs them. Not part of the
// test suite: `soak writes` takes about an hour for 10,000 one-click writes
// and `soak stream` as long as it is told.
//
//   soak writes [--count N] [--seed S] IMAGE.hex   one-click writes, each against a fresh chip with a random fault
//   soak stream [--seconds S] [--run-seconds R]    debug runs back to back, each saving its CSV
//
// Every write's outcome is checked against the simulated chip's flash:
// success only when the chip holds the image, and success whenever no fault
// stood in the way. Resident memory, file descriptors and threads are printed
// as the run goes; they must stay flat.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/files/read_file.h"
#include "common/files/utf8_path.h"
#include "common/hex/hex_reader.h"
#include "common/hid/tcp/tcp_report_server.h"
#include "sim/simulated_adapter.h"
#include "tests/support/process_figures.h"
#include "tests/support/temp_dir.h"
#include "workstation/cli/orvik_cli.h"

namespace {

using Clock = std::chrono::steady_clock;

// This number goes both to the simulator and to orvik-cli's --chip, so the workstation and the
// simulated adapter agree on the chip.
constexpr int kWriteChip = 0;
constexpr int kStreamChip = 5;  // a family with key flags
// One frame every 2,000 us is 500 frames a second, so a 60 s debug run should leave about 30,000
// CSV lines.
constexpr std::uint32_t kStreamFrameIntervalUs = 2000;

// orvik-cli in this process, against the adapter behind `port`.
int RunCli(std::uint16_t port, const std::filesystem::path& settings, std::vector<std::string> command,
           std::string& output) {
  std::vector<std::string> words = {"orvik-cli", "--adapter", "tcp:127.0.0.1:" + std::to_string(port), "--settings",
                                    common::files::Utf8Of(settings)};
  words.insert(words.end(), command.begin(), command.end());
  std::vector<const char*> argv;
  // The pointers point into `words`, which lives until the call below returns.
  for (const std::string& word : words) argv.push_back(word.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const int code = workstation::cli::Run(static_cast<int>(argv.size()), argv.data(), out, err);
  // Both streams are kept so that an untrue write or a failed run can print everything the CLI
  // said. Standard error comes after standard output, not interleaved with it.
  output = out.str() + err.str();
  return code;
}

// One fault drawn at random, and whether a write must still succeed with it.
struct DrawnFault {
  std::string name;  // for the tally
  sim::Faults faults;
  bool harmless = false;
};

// Each of 11 values is equally likely. Values 0 and 1 both mean no fault, so no fault comes about
// 2 draws in 11, and each other kind about 1 in 11. Only "none" and "delay" are marked harmless.
DrawnFault DrawFault(std::mt19937& random, std::uint32_t image_length) {
  auto below = [&random](std::uint32_t limit) {
    return std::uniform_int_distribution<std::uint32_t>(0, limit - 1)(random);
  };
  DrawnFault drawn;
  switch (below(11)) {
    case 0:
    case 1:
      drawn = {"none", {}, true};
      break;
    case 2:
      drawn = {"delay", {}, true};
      drawn.faults.delay_us = below(2000);
      break;
    case 3:
      drawn = {"drop", {}, false};
      // Adding 1 keeps the count within 1 to 40, never 0. The same holds for disconnect_after
      // below.
      drawn.faults.drop_answer_to = 1 + below(40);
      break;
    case 4:
      drawn = {"disconnect", {}, false};
      drawn.faults.disconnect_after = 1 + below(40);
      break;
    case 5:
      drawn = {"corrupt-read", {}, false};
      // The offset is drawn from 0 to image_length - 1, so it always falls inside the image that
      // is read back.
      drawn.faults.corrupt_read_at = below(image_length);
      break;
    case 6:
      drawn = {"refuse-flash", {}, false};
      drawn.faults.refuse_flash = true;
      break;
    case 7:
      drawn = {"power-fail", {}, false};
      drawn.faults.power_fail = true;
      break;
    case 8:
      drawn = {"prog-fail", {}, false};
      drawn.faults.prog_fail = true;
      break;
    case 9:
      drawn = {"bad-config", {}, false};
      drawn.faults.bad_config = true;
      break;
    default:
      drawn = {"bad-version", {}, false};
      drawn.faults.bad_version = true;
      break;
  }
  return drawn;
}

void PrintFigures(const std::string& when, const test_support::ProcessFigures& figures) {
  std::cout << when << ": " << test_support::Describe(figures) << std::endl;
}

int Writes(const std::filesystem::path& image_path, int count, unsigned seed, int answer_wait_ms) {
  const auto image = std::make_unique<common::hex::ImageBuffer>();
  const auto loaded = common::hex::ReadHexFile(image_path, *image, common::hex::kWorkstationRules);
  // A value of 0 or below means the file gave no bytes to write, and then no fault draw or
  // comparison makes sense.
  if (loaded.value <= 0) {
    std::cerr << "soak: " << image_path << " holds no image\n";
    return 2;
  }
  const auto length = static_cast<std::uint32_t>(loaded.value);

  std::string error;
  // All writes share one settings folder, so any settings a write saves are seen by the next one.
  test_support::TempDir settings;
  // The same seed gives the same sequence of faults, so a run with an untrue outcome can be
  // repeated.
  std::mt19937 random(seed);
  std::map<std::string, std::pair<int, int>> tally;  // fault: successes, failures
  int untrue = 0;
  std::optional<test_support::ProcessFigures> first;
  const auto started = Clock::now();
  for (int i = 0; i < count; ++i) {
    const DrawnFault drawn = DrawFault(random, length);
    sim::SimOptions options;
    options.chip = kWriteChip;
    options.faults = drawn.faults;
    // A new adapter for each write gives each write a fresh chip and only this draw's fault.
    sim::SimulatedAdapter adapter(options);
    std::string output;
    int code = 0;
    {
      // The server is scoped so that it has stopped before the flash is read below. The adapter,
      // declared earlier, outlives it.
      common::hid::TcpReportServer server(adapter);
      // Port 0 lets the system choose a free port, which server.port() then reports to the CLI.
      if (!server.Listen({"127.0.0.1", 0}, error)) {
        std::cerr << "soak: " << error << '\n';
        return 1;
      }
      code = RunCli(server.port(), settings.path(),
                    {"--chip", std::to_string(kWriteChip), "--answer-wait-ms", std::to_string(answer_wait_ms),
                     "program", common::files::Utf8Of(image_path)},
                    output);
    }
    const auto flash = adapter.Flash();
    // Only the image's first `length` bytes are compared with the start of the flash.
    const bool holds = std::equal(image->begin(), image->begin() + length, flash.begin());
    const bool succeeded = code == 0;
    (succeeded ? tally[drawn.name].first : tally[drawn.name].second)++;
    // An outcome is untrue in two cases: the CLI reports success but the chip does not hold the
    // image, or a harmless fault still made the write fail. A failure under a harmful fault is
    // expected and is only tallied.
    if ((succeeded && !holds) || (drawn.harmless && !succeeded)) {
      ++untrue;
      std::cout << "write " << i << " (" << drawn.name << "): exit " << code << ", chip "
                << (holds ? "holds" : "does not hold") << " the image\n"
                << output;
    }
    // The first measurement is taken after one write, so start-up allocations count as the
    // baseline. Further measurements come every 1,000 writes.
    if (i == 0) PrintFigures("after write 1", *(first = test_support::MeasureProcess()));
    if ((i + 1) % 1000 == 0) PrintFigures("after write " + std::to_string(i + 1), test_support::MeasureProcess());
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  for (const auto& [name, outcomes] : tally) {
    std::cout << name << ": " << outcomes.first << " succeeded, " << outcomes.second << " failed\n";
  }
  std::cout << count << " writes in " << seconds << " s, " << untrue << " untrue outcomes\n";
  // The exit code is 1 if any outcome was untrue, even a single one out of 10,000.
  return untrue == 0 ? 0 : 1;
}

// Unlike Writes, a single adapter and server serve every run, so any growth across runs in the
// figures shows in the workstation or in the server.
int Stream(int seconds, int run_seconds) {
  sim::SimOptions options;
  options.chip = kStreamChip;
  options.frame_interval_us = kStreamFrameIntervalUs;
  sim::SimulatedAdapter adapter(options);
  common::hid::TcpReportServer server(adapter);
  std::string error;
  if (!server.Listen({"127.0.0.1", 0}, error)) {
    std::cerr << "soak: " << error << '\n';
    return 1;
  }
  test_support::TempDir settings;
  const auto csv = settings / "run.csv";
  const auto started = Clock::now();
  int runs = 0;
  int failed = 0;
  long long frames = 0;
  PrintFigures("before the first run", test_support::MeasureProcess());
  // The time is checked only between runs, so the total can exceed `seconds` by up to one run.
  while (Clock::now() - started < std::chrono::seconds(seconds)) {
    std::string output;
    const int code = RunCli(server.port(), settings.path(),
                            {"--chip", std::to_string(kStreamChip), "debug", "--seconds", std::to_string(run_seconds),
                             "--csv", common::files::Utf8Of(csv)},
                            output);
    ++runs;
    // The CSV has a line per frame after its header.
    const std::string saved = common::files::ReadWholeFile(csv).bytes;
    // The newline count includes the header. A header plus 30,000 frames gives 30,001, recorded as
    // 30,000 frames. Fewer than 2 lines means no frame came, so the run counts as failed.
    const auto lines = std::count(saved.begin(), saved.end(), '\n');
    frames += lines > 0 ? lines - 1 : 0;
    if (code != 0 || lines < 2) {
      ++failed;
      std::cout << "run " << runs << ": exit " << code << ", CSV of " << lines << " lines\n" << output;
    }
    std::error_code ignored;
    // Removing the file keeps a later run that saves nothing from counting this run's lines. The
    // error is ignored for a run that left no file.
    std::filesystem::remove(csv, ignored);
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    PrintFigures("after run " + std::to_string(runs) + " (" + std::to_string(static_cast<int>(elapsed)) + " s)",
                 test_support::MeasureProcess());
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  std::cout << runs << " runs, " << failed << " failed, " << frames << " frames recorded in " << elapsed << " s\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Long runs of the workstation against the simulated adapter", "soak"};
  // Exactly one subcommand is required, so when "writes" was not given, "stream" was.
  app.require_subcommand(1);
  std::filesystem::path image;
  int count = 10000;
  unsigned seed = 1;
  int answer_wait_ms = 100;
  CLI::App* writes = app.add_subcommand("writes", "One-click writes, each against a fresh chip with a random fault");
  // The file is checked to exist during parsing, before Writes tries to read it.
  writes->add_option("IMAGE", image, "Intel HEX image to write")->required()->check(CLI::ExistingFile);
  writes->add_option("--count", count, "How many writes")->capture_default_str();
  writes->add_option("--seed", seed, "Seed of the fault draw")->capture_default_str();
  writes->add_option("--answer-wait-ms", answer_wait_ms, "How long a write waits for each answer")
      ->capture_default_str();
  int seconds = 3600;
  int run_seconds = 60;
  CLI::App* stream = app.add_subcommand("stream", "Debug runs back to back, each saving its CSV");
  stream->add_option("--seconds", seconds, "How long to stream in all")->capture_default_str();
  stream->add_option("--run-seconds", run_seconds, "How long each run streams")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  if (*writes) return Writes(image, count, seed, answer_wait_ms);
  return Stream(seconds, run_seconds);
}
