// Packages made to hurt: each is refused with a message naming what is
// wrong, nothing is written outside the target folder, and nothing crashes
// or hangs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/files/utf8_path.h"
#include "installer/core/package_file.h"
#include "tests/installer/package_fixture.h"

namespace installer::testing {
namespace {

// 300 bytes a literal-only stream cannot squeeze much.
std::string Varied() {
  std::string bytes;
  // Since 251 is prime and 37 does not divide it, the first 251 bytes all differ; after that the
  // values start again from 0.
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 37 % 251);
  return bytes;
}

// Custom{a.txt "hello", Bin51{b.bin}} by hand: records Custom(4) a.txt(144)
// Bin51(284) b.bin(424).
HandPackage Sound() {
  HandPackage package;
  package.records = {
      {.name = u"Custom", .first_child = At(1), .attributes = 0x10},
      {.name = u"a.txt", .parent = At(0), .next_sibling = At(2), .content = "hello"},
      {.name = u"Bin51", .parent = At(0), .first_child = At(3), .attributes = 0x10},
      {.name = u"b.bin", .parent = At(2), .content = Varied()},
  };
  return package;
}

// The fixture builds on PackageTest, which supplies dir_, package_ and view_.
class HostilePackageTest : public PackageTest {
 protected:
  // The target sits two levels down, so an escape one or two levels up
  // lands inside the test's folder, where it can be seen.
  fs::path target_ = dir_ / "keil/target";

  // Counts regular files whose path relative to target_ starts with "..", which means they lie
  // outside it. For example, dir_/keil/evil becomes "../evil" and is counted. The package file
  // lies outside the target too, so it is skipped.
  std::size_t FilesOutsideTarget() const {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
      if (entry.path() == package_ || entry.path() == target_ || !entry.is_regular_file()) continue;
      const auto relative = common::files::Utf8Of(fs::relative(entry.path(), target_));
      if (relative.rfind("..", 0) == 0) ++count;
    }
    return count;
  }
};

TEST_F(HostilePackageTest, TheHandMadePackageIsSound) {
  // Sound() must extract cleanly, so each failure below comes from its one change alone.
  WritePackage(Sound().Build());
  core::PackageFile store(package_, &view_);
  const core::PackageOutcome outcome = store.Extract("Custom", target_);
  ASSERT_TRUE(outcome.ok()) << ::testing::PrintToString(outcome.messages);
  EXPECT_EQ(test_support::ReadFile(target_ / "a.txt"), "hello");
  EXPECT_EQ(test_support::ReadFile(target_ / "Bin51/b.bin"), Varied());
}

struct HostileCase {
  const char* what;
  std::function<Bytes()> package;
  const char* message;  // a part of the message that refuses it
};

Bytes Built(const std::function<void(HandPackage&)>& change) {
  HandPackage package = Sound();
  change(package);
  return package.Build();
}

// Builds the sound package, then overwrites one little-endian 32-bit value at byte offset at.
Bytes Patched(std::size_t at, std::uint32_t value) {
  Bytes bytes = Sound().Build();
  PutLe32(bytes, at, value);
  return bytes;
}

// Builds the sound package and keeps only its first keep bytes.
Bytes Cut(std::size_t keep) {
  Bytes bytes = Sound().Build();
  bytes.resize(keep);
  return bytes;
}

// Header fields are patched by offset, as the case names read them: 24 holds the directory's
// offset, 28 its stated length, 40 its properties length, and 44 its length in the file. A stated
// length must be 4 + 144 × n. For example, 437 fails because 433 is not a multiple of 144, and 0
// lies below the 4-byte tag. 4 + 144 × 29826161 is 4294967188, which still fits in 32 bits but
// claims about 4 GiB.
const HostileCase kCases[] = {
    {"empty file", [] { return Cut(0); }, "shorter than the 48-byte header"},
    {"header cut short", [] { return Cut(47); }, "shorter than the 48-byte header"},
    {"truncated before the directory ends", [] { return Cut(Sound().Build().size() - 1); }, "lies outside the file"},
    {"directory offset past the end", [] { return Patched(24, 0x7FFFFFF0); }, "lies outside the file"},
    {"directory offset inside the header", [] { return Patched(24, 20); }, "lies outside the file"},
    {"directory length past the end", [] { return Patched(44, 0xFFFFFFFF); }, "lies outside the file"},
    {"stated length not 4 + 144 × n", [] { return Patched(28, 437); }, "is not 4 + 144"},
    {"stated length below the tag", [] { return Patched(28, 0); }, "is not 4 + 144"},
    {"stated length longer than the stream", [] { return Patched(28, 4 + 144 * 1000); }, "does not decompress"},
    {"stated length of 4 GiB", [] { return Patched(28, 4 + 144 * 29826161U); }, "does not decompress"},
    {"directory properties of 4 bytes", [] { return Patched(40, 4); }, "not 5"},
    {"directory stream that is noise",
     [] { return Built([](HandPackage& p) { p.directory_stream = Bytes(200, 0xA5); }); }, "does not decompress"},
    {"sibling offset out of range", [] { return Built([](HandPackage& p) { p.records[1].next_sibling = 9999; }); },
     "record 1 names its next sibling at offset 9999"},
    {"sibling offset between records", [] { return Built([](HandPackage& p) { p.records[1].next_sibling = 150; }); },
     "where no record starts"},
    {"child offset into the tag", [] { return Built([](HandPackage& p) { p.records[0].first_child = 2; }); },
     "first child at offset 2"},
    {"parent offset out of range", [] { return Built([](HandPackage& p) { p.records[3].parent = 100000; }); },
     "parent at offset 100000"},
    {"a folder that is its own child", [] { return Built([](HandPackage& p) { p.records[2].first_child = At(2); }); },
     "lead to record 2 twice"},
    {"siblings in a circle", [] { return Built([](HandPackage& p) { p.records[2].next_sibling = At(1); }); }, "twice"},
    {"a child that points back at the top",
     [] { return Built([](HandPackage& p) { p.records[3].first_child = At(0); }); }, "lead to record 0 twice"},
    {"name \"..\"", [] { return Built([](HandPackage& p) { p.records[0].name = u".."; }); }, "\"..\""},
    {"name \".\"", [] { return Built([](HandPackage& p) { p.records[1].name = u"."; }); }, "\".\""},
    {"name with a slash", [] { return Built([](HandPackage& p) { p.records[1].name = u"../../evil"; }); },
     "path separator"},
    {"name with a backslash", [] { return Built([](HandPackage& p) { p.records[1].name = u"..\\evil"; }); },
     "path separator"},
    {"absolute name", [] { return Built([](HandPackage& p) { p.records[1].name = u"/etc"; }); }, "path separator"},
    {"drive letter", [] { return Built([](HandPackage& p) { p.records[1].name = u"C:"; }); }, "colon"},
    {"empty name", [] { return Built([](HandPackage& p) { p.records[1].name = u""; }); }, "an empty name"},
    {"name without its zero", [] { return Built([](HandPackage& p) { p.records[1].terminated = false; }); },
     "zero-terminated"},
    {"lone surrogate in a name", [] { return Built([](HandPackage& p) { p.records[1].name = u"a\xD800"; }); },
     "zero-terminated name"},
    {"data past the directory", [] { return Built([](HandPackage& p) { p.records[1].data_offset = 0x10000; }); },
     "lies outside the file data"},
    {"data inside the header", [] { return Built([](HandPackage& p) { p.records[1].data_offset = 8; }); },
     "lies outside the file data"},
    {"data length past the end",
     [] { return Built([](HandPackage& p) { p.records[3].compressed_length = 0xFFFFFFF0; }); },
     "lies outside the file data"},
    {"data without properties", [] { return Built([](HandPackage& p) { p.records[1].properties_length = 0; }); },
     "properties of 0 bytes"},
};

TEST_F(HostilePackageTest, DamagedPackagesAreRefusedByEveryOperation) {
  for (const HostileCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Every case rewrites the same package file, and a new PackageFile then reads it.
    WritePackage(c.package());
    // Boxes are cleared for each case, so the comparison below sees only this case's message.
    view_.boxes.clear();
    core::PackageFile store(package_, &view_);

    // Size must refuse with kBadInput and report no bytes. It must give exactly one message that
    // names both the fault and a damaged package, and show that same text as a message box.
    const core::PackageOutcome size = store.Size("Custom");
    EXPECT_EQ(size.status, core::PackageStatus::kBadInput);
    EXPECT_EQ(size.bytes, 0U);
    ASSERT_EQ(size.messages.size(), 1U);
    EXPECT_NE(size.messages[0].find(c.message), std::string::npos) << size.messages[0];
    EXPECT_NE(size.messages[0].find("damaged package"), std::string::npos) << size.messages[0];
    EXPECT_EQ(view_.boxes, size.messages) << "shown as the window's message box";

    EXPECT_EQ(store.Extract("Custom", target_).status, core::PackageStatus::kBadInput);
    // Extracting "." must be refused as well, not only the folder Custom.
    EXPECT_EQ(store.Extract(".", target_).status, core::PackageStatus::kBadInput);
    // target_ does not exist beforehand, so its absence shows that nothing was written.
    EXPECT_FALSE(fs::exists(target_)) << "refused before anything is written";
    EXPECT_EQ(FilesOutsideTarget(), 0U);
  }
}

TEST_F(HostilePackageTest, DamagedDataStopsExtractionAndLeavesNoCutOffFile) {
  struct Case {
    const char* what;
    std::function<void(HandPackage&)> change;
    const char* message;
  };
  // Each case damages file data while the directory stays sound. The damage is a noise stream for
  // a.txt, b.bin's stream cut to 20 bytes, or a.txt said to be 6 bytes while its stream holds 5.
  const Case cases[] = {
      {"noise instead of a stream", [](HandPackage& p) { p.records[1].stream = Bytes(40, 0xFF); }, "a.txt: "},
      {"a stream cut short", [](HandPackage& p) { p.records[3].compressed_length = 20; }, "b.bin: the LZMA data is"},
      {"a size larger than the stream",
       [](HandPackage& p) {
         p.records[1].size = 6;
         p.records[1].stream = EncodeLiterals(Bytes{'h', 'e', 'l', 'l', 'o'});
       },
       "a.txt: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an existing a.txt, to check that a failed extraction leaves it alone.
    fs::remove_all(target_);
    fs::create_directories(target_);
    std::ofstream(target_ / "a.txt") << "old a";
    WritePackage(Built(c.change));
    core::PackageFile store(package_, &view_);
    const core::PackageOutcome outcome = store.Extract("Custom", target_);
    EXPECT_EQ(outcome.status, core::PackageStatus::kBadInput);
    ASSERT_FALSE(outcome.messages.empty());
    EXPECT_NE(outcome.messages.back().find(c.message), std::string::npos) << outcome.messages.back();
    // A name containing ".tmp" would be a partly written file left behind, so none may remain.
    for (const auto& entry : fs::recursive_directory_iterator(target_)) {
      EXPECT_EQ(common::files::Utf8Of(entry.path().filename()).find(".tmp"), std::string::npos) << entry.path();
    }
    // Only the cases whose message names a.txt check that its old content survived.
    if (std::string(c.message).starts_with("a.txt")) {
      EXPECT_EQ(test_support::ReadFile(target_ / "a.txt"), "old a") << "the old file survives";
    }
  }
}

TEST_F(HostilePackageTest, AFileWithoutDataIsNotWrittenAndSaidSo) {
  // What a packer leaves of a source file it could not open.
  WritePackage(Built([](HandPackage& p) {
    // A size of 5 with no content means the record claims data it does not hold.
    p.records[1].size = 5;
    p.records[1].content.clear();
  }));
  core::PackageFile store(package_, &view_);
  const core::PackageOutcome outcome = store.Extract("Custom", target_);
  // kFailed rather than kBadInput: the package reads correctly, so only this one file is skipped
  // and the rest is extracted.
  EXPECT_EQ(outcome.status, core::PackageStatus::kFailed);
  ASSERT_EQ(outcome.messages.size(), 1U);
  EXPECT_NE(outcome.messages[0].find("holds no data"), std::string::npos);
  EXPECT_FALSE(fs::exists(target_ / "a.txt"));
  EXPECT_TRUE(fs::exists(target_ / "Bin51/b.bin")) << "the rest is written";
}

TEST_F(HostilePackageTest, AMissingPackageIsReportedWithTheSystemsTexts) {
  core::PackageFile store(dir_ / "absent.mpi", &view_);
  const core::PackageOutcome outcome = store.Size("Custom");
  EXPECT_EQ(outcome.status, core::PackageStatus::kBadInput);
  // Both boxes carry the system's error code, which is 2 for a file that does not exist.
  EXPECT_EQ(view_.boxes, (std::vector<std::string>{"创建文件对象失败,错误代码:2", "Error:Map"}));
}

}  // namespace
}  // namespace installer::testing
