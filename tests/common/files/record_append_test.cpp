/*
 * Exercises AppendRecord, which adds one line to a log file. The header goes in only when the file
 * is new or empty, and a trailing partial line is cut before the new record goes on. Appends from
 * several threads never interleave, and a path that cannot be opened gives a non-empty result. An
 * empty string means success throughout.
 */
#include "common/files/record_append.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace common::files {
namespace {

constexpr std::string_view kHeader = "a,b\n";

TEST(RecordAppendTest, TheHeaderOpensANewOrEmptyFileOnly) {
  test_support::TempDir dir;
  const auto log = dir / "log.csv";
  ASSERT_EQ(AppendRecord(log, kHeader, "1,2\n"), "");
  ASSERT_EQ(AppendRecord(log, kHeader, "3,4\n"), "");
  EXPECT_EQ(test_support::ReadFile(log), "a,b\n1,2\n3,4\n");

  // A file that exists but is empty counts as new, so it gets the header as well.
  const auto empty = dir.Write("empty.csv", "");
  ASSERT_EQ(AppendRecord(empty, kHeader, "5,6\n"), "");
  EXPECT_EQ(test_support::ReadFile(empty), "a,b\n5,6\n");
}

// What a power loss leaves of an append that never finished is no record:
// the next append cuts it before it writes, so every line stays whole.
TEST(RecordAppendTest, ATornTailIsCutBeforeTheNextRecord) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
  };
  // Each case gives the file before appending "5,6\n" and the exact bytes after: the torn part is
  // dropped, never completed. In "a," the cut reaches the start, the file is then empty and gets
  // the header again. The third tail is one unbroken run of digits several hundred bytes long, so
  // finding the last newline needs more than one read block.
  const Case cases[] = {
      {"a torn record after whole ones", "a,b\n1,2\n3,", "a,b\n1,2\n5,6\n"},
      {"a torn header", "a,", "a,b\n5,6\n"},
      {"a tail longer than one read block",
       "a,b\n1,2\n"
       "7777777777777777777777777777777777777777777777777777777777"
       "7777777777777777777777777777777777777777777777777777777777777777777777"
       "7777777777777777777777777777777777777777777777777777777777777777777777"
       "7777777777777777777777777777777777777777777777777777777777777777777777"
       "7777777777777777777777777777777777777777777777777777777777777777777777"
       "7777777777777777777777777777777777777777777777777777777777777777777777"
       "7777777777777777777777777777777777777777777777777777777777777777777777"
       "7777777777777777777777777777777777777777777777777777777777777777777777",
       "a,b\n1,2\n5,6\n"},
  };
  for (const Case& c : cases) {
    test_support::TempDir dir;
    const auto log = dir.Write("log.csv", c.before);
    ASSERT_EQ(AppendRecord(log, kHeader, "5,6\n"), "") << c.name;
    EXPECT_EQ(test_support::ReadFile(log), c.after) << c.name;
  }
}

TEST(RecordAppendTest, AppendsFromManyThreadsNeverInterleave) {
  test_support::TempDir dir;
  const auto log = dir / "log.csv";
  constexpr int kThreads = 8;
  constexpr int kRecords = 50;
  // Long records: a write of this size is no longer one page of the cache.
  const std::string filler(5000, 'x');
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value so each thread keeps its own digit; the path and filler are shared by
    // reference.
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRecords; ++r) {
        // Each record starts and ends with its thread's digit around 5000 x's, so a record mixed
        // with another shows up as a wrong length or mismatched ends.
        EXPECT_EQ(AppendRecord(log, kHeader, std::to_string(t) + filler + std::to_string(t) + "\n"), "");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const std::string text = test_support::ReadFile(log);
  ASSERT_TRUE(text.starts_with(kHeader));
  std::vector<int> counts(kThreads);
  std::size_t start = kHeader.size();
  // Walks the text one newline at a time from just after the header; each line must be 5002 bytes
  // long.
  for (std::size_t end = text.find('\n', start); end != std::string::npos; end = text.find('\n', start)) {
    const std::string line = text.substr(start, end - start);
    ASSERT_EQ(line.size(), filler.size() + 2) << "a record was torn or mixed with another";
    ASSERT_EQ(line.front(), line.back());
    // With 8 threads the digit is a single character, so front() - '0' gives the writer's index
    // 0..7.
    ++counts[line.front() - '0'];
    start = end + 1;
  }
  // The text ends exactly on a newline, so no partial record is left after the last one.
  EXPECT_EQ(start, text.size());
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(counts[t], kRecords) << "thread " << t;
}

TEST(RecordAppendTest, AFileThatCannotBeOpenedSaysWhy) {
  test_support::TempDir dir;
  // A missing parent folder is not created; the call reports a failure instead.
  EXPECT_NE(AppendRecord(dir / "missing-folder" / "log.csv", kHeader, "1,2\n"), "");
}

}  // namespace
}  // namespace common::files
