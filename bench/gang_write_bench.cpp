// A production line's round: `orvik-cli gang program` writing a 63 KiB image
// into the ZQ4905 on 1, 4 and 8 adapters at once, each answering on 1 ms USB
// frames as a full-speed adapter does. The adapters are an adapter-sim
// process of their own, so the CPU time counted is the host's alone. Goals:
// 4 adapters take at most 1.1x the time of one, 8 at most 1.25x.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/files/utf8_path.h"
#include "tests/support/temp_dir.h"
#include "workstation/cli/orvik_cli.h"

extern char** environ;

namespace {

constexpr int kMaxAdapters = 8;
constexpr std::size_t kImageBytes = 0xFC00;

// adapter-sim serving kMaxAdapters ZQ4905s on free ports, for the life of the benchmark program.
class SimulatorProcess {
 public:
  SimulatorProcess() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
    std::vector<std::string> words{ADAPTER_SIM, "--listen", "127.0.0.1:0",    "--count", std::to_string(kMaxAdapters),
                                   "--chip",    "10",       "--usb-frame-us", "1000"};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("adapter-sim did not start");
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    FILE* out = fdopen(pipe_ends[0], "r");
    char line[256];
    while (addresses_.size() < kMaxAdapters && std::fgets(line, sizeof line, out) != nullptr) {
      unsigned port = 0;
      if (std::sscanf(line, "listening on 127.0.0.1:%u", &port) == 1) {
        addresses_.push_back("tcp:127.0.0.1:" + std::to_string(port));
      }
    }
    std::fclose(out);
    if (addresses_.size() < kMaxAdapters) throw std::runtime_error("adapter-sim named too few ports");
  }
  ~SimulatorProcess() {
    kill(pid_, SIGINT);
    waitpid(pid_, nullptr, 0);
  }

  // The first `count` adapters, as --adapters lists them.
  [[nodiscard]] std::string List(int count) const {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i == 0 ? "" : ",") + addresses_[i];
    return list;
  }

 private:
  pid_t pid_ = -1;
  std::vector<std::string> addresses_;
};

std::chrono::duration<double> CpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return std::chrono::duration<double>(seconds(usage.ru_utime) + seconds(usage.ru_stime));
}

double single_adapter_ms = 0;  // the 1-adapter round, which the others are held against

void GangRound(benchmark::State& state) {
  static SimulatorProcess simulators;
  static test_support::TempDir dir;
  const int adapters = static_cast<int>(state.range(0));
  std::string image(kImageBytes, '\0');
  std::iota(image.begin(), image.end(), char{7});
  for (auto& byte : image) byte = byte == '\xFF' ? '\x00' : byte;  // nothing trailing to trim
  const std::string image_path = common::files::Utf8Of(dir.Write("fw.bin", image));
  const std::string settings = dir.Utf8();
  const std::string list = simulators.List(adapters);
  const char* argv[] = {"orvik-cli", "--chip",           "10",         "--settings", settings.c_str(), "gang",
                        "program",   image_path.c_str(), "--adapters", list.c_str()};

  double wall_ms = 0;
  double cpu_s = 0;
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    const auto cpu_start = CpuTime();
    const auto start = std::chrono::steady_clock::now();
    const int code = workstation::cli::Run(static_cast<int>(std::size(argv)), argv, out, err);
    wall_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cpu_s += (CpuTime() - cpu_start).count();
    if (code != 0) state.SkipWithError(("the round failed: " + err.str()).c_str());
  }
  const double per_round_ms = wall_ms / static_cast<double>(state.iterations());
  if (adapters == 1) single_adapter_ms = per_round_ms;
  state.counters["round_ms"] = per_round_ms;
  state.counters["vs_one"] = single_adapter_ms > 0 ? per_round_ms / single_adapter_ms : 0;
  // Of one core: 100 is one core busy for the whole round.
  state.counters["cpu_pct"] = 100.0 * cpu_s / (wall_ms / 1000.0);
}

// In this order: the single adapter first, for the others' ratio.
BENCHMARK(GangRound)->Arg(1)->Arg(4)->Arg(8)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
