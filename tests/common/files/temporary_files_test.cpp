// Temporary files an interrupted program leaves: removed at once when the
// program is interrupted, and, when it could not be, by a later run.
#include "common/files/temporary_files.h"

#include <gtest/gtest.h>

#include "common/files/writable_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <string>

#include "common/files/staged_file.h"
#include "tests/support/temp_dir.h"

namespace common::files {
namespace {

namespace fs = std::filesystem;

std::size_t Entries(const fs::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

// Signals that end a process exist on POSIX systems only; Windows sends a
// console control event, which a test cannot send to itself alone.
#ifndef _WIN32
TEST(TemporaryFilesDeathTest, AnInterruptionRemovesTheFilesBeingWritten) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test_support::TempDir dir;
  for (const int signal_number : {SIGINT, SIGTERM}) {
    EXPECT_EXIT(
        {
          RemoveTemporaryFilesWhenInterrupted();
          StagedFile first(dir / "driver.dll");
          StagedFile second(dir / "database.cdb");
          if (first.Open() != 0 || second.Open() != 0) std::_Exit(1);
          std::raise(signal_number);
          std::_Exit(2);
        },
        ::testing::KilledBySignal(signal_number), "");
    EXPECT_EQ(Entries(dir.path()), 0U) << "signal " << signal_number;
  }
}
#endif

// A process id that no longer runs: a child that has ended.
unsigned long EndedProcessId() {
#ifdef _WIN32
  wchar_t command[] = L"cmd.exe /c exit 0";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  EXPECT_TRUE(
      CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &child));
  WaitForSingleObject(child.hProcess, INFINITE);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return child.dwProcessId;
#else
  const pid_t child = fork();
  if (child == 0) std::_Exit(0);
  EXPECT_GT(child, 0);
  EXPECT_EQ(waitpid(child, nullptr, 0), child);
  return static_cast<unsigned long>(child);
#endif
}

unsigned long OwnProcessId() {
#ifdef _WIN32
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

TEST(TemporaryFiles, StaleOnesOfOursAreRemovedAndNoOtherFile) {
  test_support::TempDir dir;
  const unsigned long child = EndedProcessId();
  ASSERT_NE(child, 0UL);

  fs::create_directories(dir / "Bin51");
  const auto dead = dir.Write("Bin51/.MPT51.DLL." + std::to_string(child) + "-123.tmp", "cut off");
  const auto live = dir.Write(".Custom.CDB." + std::to_string(OwnProcessId()) + "-7.tmp", "being written");
  const auto other = dir.Write(".notes.tmp", "someone else's");
  const auto plain = dir.Write("MPT51.DLL." + std::to_string(child) + "-123.tmp", "not hidden, not ours");

  RemoveStaleTemporaryFiles(dir.path(), false);
  EXPECT_TRUE(fs::exists(dead)) << "only the folder itself without `recursive`";
  RemoveStaleTemporaryFiles(dir.path(), true);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(plain));
}

// A folder check that was killed leaves its probe, which no save claims.
TEST(TemporaryFiles, AFolderCheckRemovesTheProbeAKilledCheckLeft) {
  test_support::TempDir dir;
  const auto left = dir.Write(".probe." + std::to_string(EndedProcessId()) + "-1.tmp", "");
  EXPECT_EQ(CheckWritableFolder(dir.path()), "");
  EXPECT_FALSE(fs::exists(left));
  EXPECT_EQ(Entries(dir.path()), 0U) << "nor does the check leave its own";
}

}  // namespace
}  // namespace common::files
