// The production log as several orvik-cli processes leave it: appending to
// one file at once, and killed in the middle of a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/files/utf8_path.h"
#include "tests/support/csv_records.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace workstation::production {
namespace {

constexpr int kAdapters = 4;

class LogProcessesTest : public ::testing::Test {
 protected:
  LogProcessesTest() { dir_.Write("fw.hex", ":0400000001020304F2\n:00000001FF\n"); }

  // orvik-cli programming kAdapters in-process adapters, round after round, into the log.
  pid_t Start(std::vector<std::string> repeat) {
    const std::string settings = dir_.Utf8(), image = dir_.Utf8("fw.hex"), log = common::files::Utf8Of(log_);
    std::vector<std::string> words{ORVIK_CLI,  "--adapter",  "sim:" + std::to_string(kAdapters),
                                   "--chip",   "7",          "--settings",
                                   settings,   "gang",       "program",
                                   image,      "--log",      log,
                                   "--repeat", "--pause-ms", "0"};
    words.insert(words.end(), repeat.begin(), repeat.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  // Every record of the log, once it parses whole.
  std::vector<std::vector<std::string>> Records() const {
    const auto rows = test_support::ParseCsv(test_support::ReadFile(log_));
    EXPECT_TRUE(rows) << "the log ends in a torn record";
    if (!rows || rows->empty()) return {};
    EXPECT_EQ(rows->front().front(), "time_utc") << "the header opens the log, once";
    return {rows->begin() + 1, rows->end()};
  }

  test_support::TempDir dir_;
  const std::filesystem::path log_ = dir_ / "line.csv";
};

TEST_F(LogProcessesTest, TwoProcessesAppendingAtOnceLeaveWholeRecordsOnly) {
  constexpr int kRounds = 5;
  const pid_t first = Start({"--rounds", std::to_string(kRounds)});
  const pid_t second = Start({"--rounds", std::to_string(kRounds)});
  EXPECT_EQ(Wait(first), 0);
  EXPECT_EQ(Wait(second), 0);
  const auto records = Records();
  EXPECT_EQ(records.size(), 2U * kRounds * kAdapters);
  for (const auto& record : records) {
    ASSERT_EQ(record.size(), 10U);
    EXPECT_EQ(record[7], "succeeded");
    EXPECT_EQ(record[3], "ZQ3106/2701/02A");
  }
}

TEST_F(LogProcessesTest, AProcessKilledMidRunLeavesALogThatParses) {
  const pid_t pid = Start({});
  // Killed once it wrote a few rounds (a safety cap, not a delay: it runs until killed).
  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Lines are counted, not parsed: a record being written may show half of itself to a reader.
  const auto lines = [&] {
    const std::string text = test_support::ReadFile(log_);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  };
  while (std::chrono::steady_clock::now() < cap && lines() < 1 + 3 * kAdapters) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  const int status = Wait(pid);
  EXPECT_TRUE(WIFSIGNALED(status));
  const auto records = Records();
  EXPECT_GE(records.size(), 3U * kAdapters);
  for (const auto& record : records) {
    ASSERT_EQ(record.size(), 10U);
    EXPECT_EQ(record[7], "succeeded");
  }
}

}  // namespace
}  // namespace workstation::production
