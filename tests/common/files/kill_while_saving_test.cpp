// The command lines killed (SIGKILL, which nothing can catch) at random
// moments while they save the files users care about: Parameters.ini, a
// production file, a read-back HEX, debug data as CSV, a package and Keil's
// TOOLS.INI. Afterwards every file is the old one or the new one, whole, and
// nothing but hidden files (a lock, a killed writer's temporary file) lies
// beside it; the next complete run takes those temporary files away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/files/utf8_path.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using common::files::PathFromUtf8;
using common::files::Utf8Of;
using Clock = std::chrono::steady_clock;

constexpr int kKillsPerCase = 40;

// A program of the suite run as a child, its output thrown away.
pid_t Spawn(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? child : -1;
}

int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// What one save is about: the command, the files it saves, and how to set
// the folder up as it was before (the "old" files, and the inputs).
struct SaveCase {
  const char* name;
  std::vector<std::string> command;           // "{}" stands for the case's folder
  std::vector<std::string> saved;             // files the command saves, relative to the folder
  std::map<std::string, std::string> before;  // the folder's files beforehand
};

std::vector<std::string> InFolder(const std::vector<std::string>& words, const fs::path& folder) {
  std::vector<std::string> placed;
  for (std::string word : words) {
    if (const auto at = word.find("{}"); at != std::string::npos) word.replace(at, 2, Utf8Of(folder));
    placed.push_back(word);
  }
  return placed;
}

// Puts the folder back as it was before the save. Inputs that are already
// right are left alone: their times go into a package.
void PutBefore(const fs::path& folder, const SaveCase& save) {
  for (const std::string& name : save.saved) fs::remove(folder / PathFromUtf8(name));
  for (const auto& [name, bytes] : save.before) {
    const fs::path file = folder / PathFromUtf8(name);
    if (fs::exists(file) && test_support::ReadFile(file) == bytes) continue;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

// Every file the case names, as it lies in the folder ("" for a missing one).
std::map<std::string, std::string> Files(const fs::path& folder, const SaveCase& save) {
  std::map<std::string, std::string> files;
  for (const auto& [name, bytes] : save.before) files[name] = test_support::ReadFile(folder / PathFromUtf8(name));
  for (const std::string& name : save.saved) files[name] = test_support::ReadFile(folder / PathFromUtf8(name));
  return files;
}

// The files a user would see in the folder: everything not hidden.
std::vector<std::string> VisibleFiles(const fs::path& folder) {
  std::vector<std::string> visible;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = Utf8Of(entry.path().filename());
    if (name.starts_with(".")) continue;
    visible.push_back(Utf8Of(fs::relative(entry.path(), folder)));
  }
  std::sort(visible.begin(), visible.end());
  return visible;
}

std::vector<std::string> TemporaryFiles(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = Utf8Of(entry.path().filename());
    if (name.starts_with(".") && name.ends_with(".tmp")) found.push_back(name);
  }
  return found;
}

std::vector<std::string> Expected(const SaveCase& save) {
  std::vector<std::string> files;
  for (const auto& [name, bytes] : save.before) {
    if (!Utf8Of(PathFromUtf8(name).filename()).starts_with(".")) files.push_back(name);
  }
  for (const std::string& name : save.saved) {
    if (!save.before.contains(name)) files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

class KillWhileSavingTest : public ::testing::TestWithParam<SaveCase> {
 protected:
  // The command run to its end from the state before: the new files, and
  // how long the whole run took. The first run reads the inputs for the
  // first time, which moves their access times, and a package keeps those:
  // the second run is the one every later run repeats.
  std::map<std::string, std::string> NewFiles(Clock::duration& took) {
    const SaveCase& save = GetParam();
    for (int run = 0; run < 2; ++run) {
      PutBefore(folder_, save);
      const auto started = Clock::now();
      const pid_t child = Spawn(InFolder(save.command, folder_));
      EXPECT_GT(child, 0);
      const int status = WaitFor(child);
      took = Clock::now() - started;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a complete run fails: " << status;
    }
    return Files(folder_, save);
  }

  test_support::TempDir dir_;
  const fs::path folder_ = dir_ / "work";
};

TEST_P(KillWhileSavingTest, EveryFileIsTheOldOrTheNewOneAndNoTemporaryFileShows) {
  const SaveCase& save = GetParam();
  Clock::duration took{};
  const auto after = NewFiles(took);
  for (const std::string& name : save.saved) {
    ASSERT_FALSE(after.at(name).empty()) << name;
    ASSERT_NE(after.at(name), save.before.contains(name) ? save.before.at(name) : "") << name << " did not change";
  }

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  // Half the kills anywhere in the run, half in its last third, where the saves are.
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
  std::uniform_int_distribution<long long> anywhere(0, whole);
  std::uniform_int_distribution<long long> late(whole * 2 / 3, whole * 21 / 20);
  std::map<std::string, std::pair<int, int>> outcomes;  // per saved file: old, new
  int left_temporaries = 0;
  for (int kill_number = 0; kill_number < kKillsPerCase; ++kill_number) {
    PutBefore(folder_, save);
    const auto delay = std::chrono::microseconds(kill_number % 2 == 0 ? anywhere(random) : late(random));
    const pid_t child = Spawn(InFolder(save.command, folder_));
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    WaitFor(child);

    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
    for (const auto& [name, bytes] : Files(folder_, save)) {
      const std::string old_bytes = save.before.contains(name) ? save.before.at(name) : "";
      const bool is_old = bytes == old_bytes;
      const bool is_new = bytes == after.at(name);
      EXPECT_TRUE(is_old || is_new) << name << " is torn: " << bytes.size() << " bytes";
      if (std::find(save.saved.begin(), save.saved.end(), name) == save.saved.end()) continue;
      (is_old ? outcomes[name].first : outcomes[name].second)++;
    }
    EXPECT_EQ(VisibleFiles(folder_), Expected(save));
    left_temporaries += TemporaryFiles(folder_).empty() ? 0 : 1;

    // The next complete run finds what the killed one left, and cleans up.
    if (!TemporaryFiles(folder_).empty()) {
      const int status = WaitFor(Spawn(InFolder(save.command, folder_)));
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_EQ(TemporaryFiles(folder_), std::vector<std::string>{}) << "stale temporary files stay";
    }
  }
  std::cout << save.name << ": " << kKillsPerCase << " kills;";
  for (const auto& [name, counts] : outcomes)
    std::cout << " " << name << " old " << counts.first << ", new " << counts.second << ";";
  std::cout << " " << left_temporaries << " kills left a hidden temporary file\n";
}

const std::string kOrvikCli = ORVIK_CLI;
const std::string kParcelorCli = PARCELOR_CLI;

// A Parameters.ini as an earlier run of the workstation left it.
const std::string kOldParameters = "[InitParameters]\r\nm_ictype=3\r\n";
const std::string kImageHex = ":04000000020006757F\n:04000400810780FEF2\n:00000001FF\n";

INSTANTIATE_TEST_SUITE_P(
    Saves, KillWhileSavingTest,
    ::testing::Values(
        SaveCase{"parameters_ini",
                 {kOrvikCli, "--settings", "{}", "--chip", "0", "page", "set", "--trim", "1129=3", "1131=2"},
                 {"Parameters.ini"},
                 {{"Parameters.ini", kOldParameters}}},
        SaveCase{
            "production_file",
            {kOrvikCli, "--settings", "{}", "--chip", "0", "vx", "create", "{}/image.hex", "--out", "{}/line"},
            {"line.vx"},
            {{"Parameters.ini", kOldParameters}, {"image.hex", kImageHex}, {"line.vx", "an older production file"}}},
        SaveCase{"read_back_hex",
                 {kOrvikCli, "--adapter", "sim", "--settings", "{}", "--chip", "7", "read", "--out", "{}/read.hex"},
                 {"read.hex", "Parameters.ini"},
                 {{"Parameters.ini", kOldParameters}, {"read.hex", ":00000001FF\n"}}},
        SaveCase{"csv",
                 {kOrvikCli, "--adapter", "sim", "--settings", "{}", "--chip", "5", "debug", "--frames", "20", "--csv",
                  "{}/run.csv"},
                 {"run.csv", "Parameters.ini"},
                 {{"Parameters.ini", kOldParameters}, {"run.csv", "an older run\r\n"}}},
        SaveCase{"package",
                 {kParcelorCli, "pack", "{}/tree", "{}/Custom51.mpi", "--access-code", "BuildRole7316"},
                 {"Custom51.mpi"},
                 {{"tree/C51/BIN/driver.dll", std::string(200000, 'x')},
                  {"tree/readme.txt", "the new tree\r\n"},
                  {"Custom51.mpi", "an older package"}}},
        SaveCase{"tools_ini",
                 {kParcelorCli, "register", "--keil", "{}/Keil_v5"},
                 {"Keil_v5/TOOLS.INI"},
                 {{"Keil_v5/TOOLS.INI", "[UV2]\r\nORGANIZATION=\"Someone\"\r\nCDB0=Other\\Other.CDB\r\n"}}}),
    [](const ::testing::TestParamInfo<SaveCase>& save) { return std::string(save.param.name); });

}  // namespace
