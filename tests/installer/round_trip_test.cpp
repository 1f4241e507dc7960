// Packing a tree and extracting it again, and the size and path rules.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/files/utf8_path.h"
#include "installer/core/package_file.h"
#include "tests/installer/package_fixture.h"

namespace installer::testing {
namespace {

// Every file and folder below `root` with its content ("/" for folders).
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  // A std::map keeps its keys sorted, so two snapshots compare equal whatever order the iterator
  // visits entries in. The keys are UTF-8 paths relative to root, so trees under different roots
  // can be compared.
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = common::files::Utf8Of(fs::relative(entry.path(), root));
    tree[relative] = entry.is_directory() ? "/" : test_support::ReadFile(entry.path());
  }
  return tree;
}

class RoundTripTest : public PackageTest {
 protected:
  // Each helper builds a fresh PackageFile over package_ that reports to view_, so boxes and
  // progress from every call collect in the same RecordingView.
  core::PackageOutcome Extract(std::string_view folder, const fs::path& target) {
    core::PackageFile store(package_, &view_);
    return store.Extract(folder, target);
  }
  core::PackageOutcome Size(std::string_view folder) {
    core::PackageFile store(package_, &view_);
    return store.Size(folder);
  }
};

TEST_F(RoundTripTest, NestedFoldersEmptyOnesEmptyFilesAndCjkNamesComeBackAsTheyWere) {
  MakeFile("Custom/Custom.CDB", "chip database");
  // 200000 bytes plus "tail" give a 200004-byte file, far larger than the others.
  MakeFile("Custom/Bin51/MPT51.DLL", std::string(200000, '\x90') + "tail");
  MakeFile("Custom/Bin51/空文件.txt");
  MakeFolder("Custom/空文件夹");
  MakeFile("Custom/深/层/目录/说明.txt", "中文内容");
  // 37 characters is the longest name a record accepts; the refusal test below uses 38.
  MakeFile("Custom/" + std::string(37, 'n'), "a name as long as a record holds");
  MakeFile("Custom/emoji-\xF0\x9F\x98\x80.txt", "a character outside the BMP");
  std::string binary;
  // (i * 7919) >> 3, truncated to a char, takes every value from 0 to 255, zero included, so data
  // that is not text must survive unchanged.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) >> 3);
  MakeFile("Custom/Bin51/data.bin", binary);
  ASSERT_TRUE(Pack().ok()) << ::testing::PrintToString(view_.boxes);

  const core::PackageOutcome extracted = Extract(".", dir_ / "out");
  ASSERT_TRUE(extracted.ok()) << ::testing::PrintToString(extracted.messages);
  EXPECT_EQ(Snapshot(dir_ / "out"), Snapshot(dir_ / "src"));
  // Only file contents count: 13 for Custom.CDB, 200004 for the DLL, 12 for four CJK characters at
  // 3 UTF-8 bytes each, 32 and 27 for the two sentences, 70000 for data.bin. The empty file and
  // the folders add 0.
  EXPECT_EQ(extracted.bytes, 13U + 200004 + 12 + 32 + 27 + 70000);
}

TEST_F(RoundTripTest, TimesAndTheReadOnlyAttributeComeBack) {
  MakeFile("Custom/Bin51/MPT51.DLL", "driver");
  MakeFile("Custom/readme.txt", "keep");
  MakeFolder("Custom/empty");
  struct Times {
    const char* relative;
    std::int64_t access, write;
    long nanoseconds;
  };
  // Folders last: writing into a folder changes its times.
  const Times times[] = {{"Custom/Bin51/MPT51.DLL", 1700000001, 1600000001, 987654300},
                         {"Custom/readme.txt", 1700000002, 1600000002, 0},
                         {"Custom/empty", 1700000003, 1600000003, 100},
                         {"Custom/Bin51", 1700000004, 1600000004, 0},
                         {"Custom", 1700000005, 1600000005, 0}};
  // Each entry gets the same nanoseconds on both its access time and its write time, so one field
  // serves both checks below.
  for (const Times& t : times) SetTimes(dir_ / "src" / t.relative, t.access, t.write, t.nanoseconds);
  MakeReadOnly(dir_ / "src/Custom/readme.txt");
  ASSERT_TRUE(Pack().ok());
  ASSERT_TRUE(Extract(".", dir_ / "out").ok());

  for (const Times& t : times) {
    SCOPED_TRACE(t.relative);
    const auto after = Status(dir_ / "out" / t.relative);
    EXPECT_EQ(after.write_seconds, t.write) << "folders get theirs after their files are written";
    EXPECT_EQ(after.write_nanoseconds, t.nanoseconds);
    EXPECT_EQ(after.access_seconds, t.access);
    EXPECT_EQ(after.access_nanoseconds, t.nanoseconds);
  }
  EXPECT_TRUE(Status(dir_ / "out/Custom/readme.txt").read_only) << "read-only stays read-only";
  EXPECT_FALSE(Status(dir_ / "out/Custom/Bin51/MPT51.DLL").read_only);
  EXPECT_TRUE(Status(dir_ / "out/Custom/empty").folder);
}

TEST_F(RoundTripTest, ExtractionOverwritesFilesButKeepsReadOnlyOnesAndSaysSo) {
  MakeFile("Custom/a.txt", "new a");
  MakeFile("Custom/b.txt", "new b");
  ASSERT_TRUE(Pack().ok());
  const fs::path target = dir_ / "keil/Custom";
  fs::create_directories(target);
  // The files already at the target hold other text, so the reads below show which ones extraction
  // replaced.
  std::ofstream(target / "a.txt") << "old a";
  std::ofstream(target / "b.txt") << "old b";
  MakeReadOnly(target / "b.txt");

  // Extracting the package folder Custom puts its children directly in target, not in
  // target/Custom.
  const core::PackageOutcome outcome = Extract("Custom", target);
  // One refused file makes the whole outcome kFailed, even though a.txt was written.
  EXPECT_EQ(outcome.status, core::PackageStatus::kFailed);
  ASSERT_EQ(outcome.messages.size(), 1U);
  EXPECT_NE(outcome.messages[0].find("b.txt"), std::string::npos) << outcome.messages[0];
  EXPECT_EQ(test_support::ReadFile(target / "a.txt"), "new a");
  EXPECT_EQ(test_support::ReadFile(target / "b.txt"), "old b");
  // Only a.txt's five bytes count; the read-only b.txt was not written and adds nothing.
  EXPECT_EQ(outcome.bytes, 5U);
}

TEST_F(RoundTripTest, SizeCountsTheFilesBelowAFolder) {
  MakeFile("Custom/Custom.CDB", std::string(1000, 'd'));
  MakeFile("Custom/Bin51/MPT51.DLL", std::string(3000, 'x'));
  MakeFile("Custom/Bin51/Help.chm", std::string(500, 'h'));
  MakeFile("Custom/Bin51/Sub/more.bin", std::string(7, 'm'));
  MakeFolder("Custom/empty");
  ASSERT_TRUE(Pack().ok());

  struct Case {
    const char* path;
    core::PackageStatus status;
    std::uint64_t size;
  };
  for (const Case& c : {
           // 4507 = 1000 + 3000 + 500 + 7 and 3507 = 3000 + 500 + 7. The folder argument accepts
           // backslashes or slashes and a trailing separator, and "" or "." means the package
           // root.
           Case{"Custom", core::PackageStatus::kDone, 4507},
           Case{"Custom\\Bin51", core::PackageStatus::kDone, 3507},
           Case{"Custom/Bin51/", core::PackageStatus::kDone, 3507},
           Case{"Custom\\Bin51\\Sub", core::PackageStatus::kDone, 7},
           Case{"", core::PackageStatus::kDone, 4507},
           Case{".", core::PackageStatus::kDone, 4507},
           Case{"custom", core::PackageStatus::kNotFound, 0},  // names match exactly, case included
           Case{"Missing", core::PackageStatus::kNotFound, 0},
           Case{"Custom\\empty", core::PackageStatus::kDone, 0},           // a folder without children holds nothing
           Case{"Custom\\Custom.CDB", core::PackageStatus::kNotFound, 0},  // a file is no folder
           Case{"Custom\\Bin51\\Nope", core::PackageStatus::kNotFound, 0},
       }) {
    SCOPED_TRACE(c.path);
    const core::PackageOutcome outcome = Size(c.path);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.bytes, c.size);
  }

  // Nothing to extract there.
  const core::PackageOutcome none = Extract("Custom\\empty", dir_ / "out");
  EXPECT_EQ(none.status, core::PackageStatus::kNotFound);
  // An extraction that finds nothing must not create its target folder.
  EXPECT_FALSE(fs::exists(dir_ / "out"));

  // No range is set before this extraction: the sum goes on from where the pack left it.
  ASSERT_FALSE(view_.progress.empty());
  // The last bar from the pack becomes the baseline, and clearing the recorded bars leaves only
  // those from the extraction below.
  const std::uint64_t before = view_.progress.back().done;
  view_.progress.clear();
  ASSERT_TRUE(Extract("Custom\\Bin51", dir_ / "out").ok());
  EXPECT_EQ(Snapshot(dir_ / "out"), Snapshot(dir_ / "src/Custom/Bin51"));
  ASSERT_FALSE(view_.progress.empty());
  for (const common::progress::Progress& bar : view_.progress) {
    EXPECT_EQ(bar.operation, common::progress::Operation::kUnpack);
  }
  // Bin51 holds 3000 + 500 + 7 = 3507 bytes, so the final done value must be the pack's last value
  // plus 3507.
  EXPECT_EQ(view_.progress.back().done - before, 3507U) << "each written file advances the bar by its size";
}

TEST_F(RoundTripTest, TheRootOfAnEmptyPackageHoldsNothing) {
  MakeFolder("");
  // The packed tree has no files or folders, so the root sums to 0 and no named folder exists.
  ASSERT_TRUE(Pack().ok());
  for (const char* root : {".", ""}) {
    const core::PackageOutcome outcome = Size(root);
    EXPECT_EQ(outcome.status, core::PackageStatus::kDone) << root;
    EXPECT_EQ(outcome.bytes, 0U) << root;
  }
  EXPECT_EQ(Size("Custom").status, core::PackageStatus::kNotFound);
}

TEST_F(RoundTripTest, PackReportsTheTotalThenEachFile) {
  MakeFile("a.txt", std::string(100, 'a'));
  MakeFile("b.txt", std::string(20, 'b'));
  MakeFile("empty.txt");
  ASSERT_TRUE(Pack().ok());
  // The range, a first advance of 0, the files, the directory's advance of 0.
  constexpr auto kPack = common::progress::Operation::kPack;
  // The range 120 is 100 + 20 + 0, and the empty file moves the sum by nothing. RecordingView
  // keeps repeated equal bars, so the count of five entries is checked as well.
  const std::vector<common::progress::Progress> expected{
      {kPack, 0, 120}, {kPack, 0, 120}, {kPack, 20, 120}, {kPack, 120, 120}, {kPack, 120, 120}};
  EXPECT_EQ(view_.progress, expected);
}

TEST_F(RoundTripTest, NamesLongerThanARecordHoldsAreRefusedAndNothingIsWritten) {
  MakeFile("Custom/" + std::string(38, 'n'), "too long");
  // An existing package of three bytes must come through the refused pack byte for byte.
  WritePackage({1, 2, 3});
  const core::PackageOutcome outcome = Pack();
  EXPECT_EQ(outcome.status, core::PackageStatus::kBadInput);
  ASSERT_EQ(view_.boxes.size(), 1U);
  // 38 is one more than the 37 a record holds, and the box also names the file that is too long.
  EXPECT_NE(view_.boxes[0].find("a name of 38 characters (at most 37 fit)"), std::string::npos) << view_.boxes[0];
  EXPECT_NE(view_.boxes[0].find(std::string(38, 'n')), std::string::npos);
  EXPECT_EQ(PackageBytes(), Bytes({1, 2, 3})) << "the old package stays";
}

TEST_F(RoundTripTest, APackThatFailsHalfWayLeavesNoPackageBehind) {
  MakeFile("a.txt", "a");
  const fs::path doomed = MakeFile("b.txt", "b");
  // The scan has seen b.txt; it vanishes before it is read.
  view_.on_progress = [&](const common::progress::Progress& bar) {
    // The first bar with done 0 is the range report, sent after the scan, so b.txt vanishes
    // between being listed and being read. Later bars with done 0 find it already gone.
    if (bar.done == 0) fs::remove(doomed);
  };
  const core::PackageOutcome outcome = Pack();
  EXPECT_EQ(outcome.status, core::PackageStatus::kBadInput);
  ASSERT_FALSE(outcome.messages.empty());
  EXPECT_NE(outcome.messages[0].find("b.txt: cannot be read"), std::string::npos) << outcome.messages[0];
  std::vector<std::string> left;
  // Only src may remain in the test folder; a package or temporary file left by the pack would
  // show up here.
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    left.push_back(common::files::Utf8Of(entry.path().filename()));
  EXPECT_EQ(left, std::vector<std::string>{"src"}) << "neither the package nor its temporary file";
}

TEST_F(RoundTripTest, SourcesThatCannotBePackedAreRefusedByName) {
  MakeFile("ok.txt", "ok");
  // Windows has no pipes among files, nor colons in names, and making a
  // symbolic link there takes a privilege most users lack.
#ifndef _WIN32
  ASSERT_EQ(mkfifo((dir_ / "src/pipe").c_str(), 0600), 0);
  EXPECT_EQ(Pack().status, core::PackageStatus::kBadInput);
  ASSERT_EQ(view_.boxes.size(), 1U);
  EXPECT_NE(view_.boxes[0].find("pipe: cannot be packed: neither a file nor a folder"), std::string::npos);
  fs::remove(dir_ / "src/pipe");

  // A folder link inside src that points back at src would make a recursive walk endless.
  fs::create_directory_symlink(dir_ / "src", dir_ / "src/loop");
  EXPECT_EQ(Pack().status, core::PackageStatus::kBadInput);
  EXPECT_NE(view_.boxes.back().find("leads back to a folder that holds it"), std::string::npos);
  fs::remove(dir_ / "src/loop");

  // On POSIX a colon is an ordinary file-name character, so this name can exist in the source
  // although the pack refuses it.
  MakeFile("a:b", "colon");
  EXPECT_EQ(Pack().status, core::PackageStatus::kBadInput);
  EXPECT_NE(view_.boxes.back().find("a path separator or a colon"), std::string::npos);
#endif
  // None of the refused packs may create the package file.
  EXPECT_FALSE(fs::exists(package_));
}

}  // namespace
}  // namespace installer::testing
