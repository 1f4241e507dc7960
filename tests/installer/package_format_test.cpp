// The bytes a pack writes, read with the layout of the format written out
// apart from the packer (package_bytes.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/files/utf8_path.h"
#include "installer/core/file_times.h"
#include "installer/core/source_scan.h"
#include "tests/installer/package_fixture.h"

namespace installer::testing {
namespace {

class PackageFormatTest : public PackageTest {};

TEST_F(PackageFormatTest, HeaderHoldsTheSignatureOffsetsLengthsAndProperties) {
  MakeFile("Custom/a.txt", "alpha");
  MakeFile("Custom/b.txt", "beta");
  ASSERT_TRUE(Pack().ok()) << ::testing::PrintToString(view_.boxes);
  const Bytes file = PackageBytes();
  const ParsedPackage parsed = ParsePackage(file);

  // The fourteen signature characters must be followed by a zero byte at 14, and byte 15 is
  // checked to be zero too.
  EXPECT_EQ(std::string(file.begin(), file.begin() + 15), std::string("PARCELOR-PKG-1\0", 15));
  EXPECT_EQ(file[15], 0);
  EXPECT_EQ(Le32(file, 16), 48U);
  EXPECT_EQ(Le32(file, 20), 0U);
  EXPECT_EQ(Le32(file, 28), 436U) << "4 + 144 × 3 entries";
  EXPECT_EQ(Bytes(file.begin() + 32, file.begin() + 37), Bytes(kProperties, kProperties + 5));
  EXPECT_EQ(Bytes(file.begin() + 37, file.begin() + 40), Bytes(3, 0));
  EXPECT_EQ(Le32(file, 40), 5U);
  EXPECT_EQ(Le32(file, 24) + Le32(file, 44), file.size()) << "the file ends with the compressed directory";

  // Two files and their folder make three entries. Records end at 4 + 3 × 140 = 424, so 12 bytes
  // remain up to the stated 436.
  ASSERT_EQ(parsed.directory.size(), 436U);
  EXPECT_EQ(std::string(parsed.directory.begin(), parsed.directory.begin() + 4), "Obel");
  EXPECT_EQ(Bytes(parsed.directory.begin() + 4 + 3 * 140, parsed.directory.end()), Bytes(12, 0))
      << "the 4 bytes an entry the stated length adds are zeros";
}

// Custom{A.txt, B{c.bin}}: children are listed in reverse of the folder's
// order and the records follow in pre-order, so the directory holds
// Custom(4) B(144) c.bin(284) A.txt(424), and the data c.bin then A.txt,
// though the larger A.txt is compressed first.
TEST_F(PackageFormatTest, RecordsArePreOrderOfReversedChildListsWithTheirLinks) {
  // A.txt is a hundred times larger than c.bin, yet the offsets checked below still expect c.bin's
  // data first, the order of the record walk.
  MakeFile("Custom/A.txt", std::string(300000, 'a'));
  MakeFile("Custom/B/c.bin", std::string(3000, 'c'));
  ASSERT_TRUE(Pack().ok());
  const Bytes file = PackageBytes();
  const auto records = ParsePackage(file).records;
  ASSERT_EQ(records.size(), 4U);

  struct Expected {
    std::u16string name;
    std::uint32_t offset, parent, next_sibling, first_child, size, attributes;
  };
  // Links are record offsets as At gives them. Custom's first child is B at 144, B's next sibling
  // is A.txt at 424, and parent 0 marks the top entry.
  const Expected expected[] = {
      {u"Custom", 4, 0, 0, 144, 0, core::kAttributeDirectory},
      {u"B", 144, 4, 424, 284, 0, core::kAttributeDirectory},
      {u"c.bin", 284, 144, 0, 0, 3000, core::kAttributeArchive},
      {u"A.txt", 424, 4, 0, 0, 300000, core::kAttributeArchive},
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(records[i].name == expected[i].name);
    EXPECT_EQ(records[i].offset, expected[i].offset);
    EXPECT_EQ(records[i].parent, expected[i].parent);
    EXPECT_EQ(records[i].next_sibling, expected[i].next_sibling);
    EXPECT_EQ(records[i].first_child, expected[i].first_child);
    EXPECT_EQ(records[i].size, expected[i].size);
    EXPECT_EQ(records[i].attributes, expected[i].attributes);
  }
  // Folders carry no data, so offset, compressed length and property length are all zero.
  for (const auto* folder : {&records[0], &records[1]}) {
    EXPECT_EQ(folder->data_offset, 0U);
    EXPECT_EQ(folder->compressed_length, 0U);
    EXPECT_EQ(folder->properties_length, 0U);
  }
  const ParsedRecord& c = records[2];
  const ParsedRecord& a = records[3];
  // 48 is the header length, so c.bin's data starts right after the header.
  EXPECT_EQ(c.data_offset, 48U) << "file data in the order of the walk";
  EXPECT_EQ(a.data_offset, c.data_offset + c.compressed_length);
  EXPECT_EQ(a.data_offset + a.compressed_length, Le32(file, 24)) << "the directory follows the data";
  for (const auto* data : {&c, &a}) {
    EXPECT_EQ(data->properties, Bytes(kProperties, kProperties + 5));
    EXPECT_EQ(data->properties_length, 5U);
  }
  // Decoding with the record's own properties and the known size shows the data is a plain LZMA1
  // stream of exactly 3000 bytes.
  const auto content = DecodeKnownSize(c.properties, std::span(file).subspan(c.data_offset, c.compressed_length), 3000);
  EXPECT_EQ(content, Bytes(3000, 'c'));
}

TEST_F(PackageFormatTest, TimesAreFileTimesAndReadOnlyFilesAreMarked) {
  const auto file = MakeFile("Custom/driver.dll", "MZ");
  const auto folder = dir_ / "src/Custom";
  // Access 1700000000 s and write 1600000000 s, with 123456700 ns; in FILETIME's 100 ns steps that
  // becomes the 1234567 expected below.
  SetTimes(file, 1700000000, 1600000000, 123456700);
  // With every write bit removed, the record must carry the read-only attribute beside archive.
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  SetTimes(folder, 1500000000, 1400000000);
  ASSERT_TRUE(Pack().ok());
  const auto records = ParsePackage(PackageBytes()).records;
  ASSERT_EQ(records.size(), 2U);

  constexpr std::uint64_t k1970 = 116444736000000000ULL;  // FILETIME of 1970-01-01
  EXPECT_EQ(records[1].last_write, k1970 + 1600000000ULL * 10000000 + 1234567);
  EXPECT_EQ(records[1].last_access, k1970 + 1700000000ULL * 10000000 + 1234567);
  // Creation time is whatever the system assigned, so only a nonzero value is required.
  EXPECT_NE(records[1].creation, 0U);
  EXPECT_EQ(records[1].attributes, core::kAttributeArchive | core::kAttributeReadOnly);
  // The folder's times were set without nanoseconds, so last write is whole seconds.
  EXPECT_EQ(records[0].last_write, k1970 + 1400000000ULL * 10000000);
  EXPECT_EQ(records[0].attributes, core::kAttributeDirectory);
}

TEST_F(PackageFormatTest, FoldersAreTakenInTheOrderAnNtfsListingGives) {
  // As a listing gives them: a-z compare as A-Z, "_" sorts after them. A
  // Windows folder cannot hold A.txt and a.txt side by side.
  std::vector<std::string> listed{"A.txt", "a.txt", "b.txt", "C.txt", "_x", "中.txt"};
#ifdef _WIN32
  // Drops a.txt, which would collide with A.txt in a case-insensitive folder.
  listed.erase(listed.begin() + 1);
#endif
  // Files are created in an order other than the listing's, so record order must come from
  // sorting, not creation. Each file holds its own name as content.
  for (const char* name : {"b.txt", "A.txt", "a.txt", "C.txt", "_x", "中.txt"}) {
    if (std::find(listed.begin(), listed.end(), name) != listed.end()) MakeFile(name, name);
  }
  ASSERT_TRUE(Pack().ok());
  std::vector<std::u16string> names;
  for (const auto& record : ParsePackage(PackageBytes()).records) names.push_back(record.name);
  // The package holds them in the listing's order reversed.
  std::vector<std::u16string> expected;
  // Names go through PathFromUtf8, so the non-ASCII name compares as the same UTF-16 units the
  // records hold.
  for (auto name = listed.rbegin(); name != listed.rend(); ++name) {
    expected.push_back(common::files::PathFromUtf8(*name).u16string());
  }
  EXPECT_TRUE(names == expected);

  // Reading rebuilds each child list in reverse record order: the listing's order again.
  core::PackageTree tree;
  ASSERT_TRUE(core::PackageFile(package_).Read(tree).ok());
  std::vector<std::string> read;
  for (const std::size_t child : tree[core::PackageTree::kRoot].children) read.push_back(tree[child].name);
  EXPECT_EQ(read, listed);
  // These cases pin ListsBefore. On a case tie, upper case comes first; otherwise case is ignored,
  // so "abc" precedes "ABD" on c < d; and "Z" precedes "_".
  EXPECT_TRUE(core::ListsBefore(u"A", u"a"));
  EXPECT_FALSE(core::ListsBefore(u"a", u"A"));
  EXPECT_TRUE(core::ListsBefore(u"abc", u"ABD"));
  EXPECT_TRUE(core::ListsBefore(u"Z", u"_"));
}

TEST_F(PackageFormatTest, AnEmptySourceFolderMakesAPackageWithoutEntries) {
  fs::create_directories(dir_ / "src");
  ASSERT_TRUE(Pack().ok());
  const Bytes file = PackageBytes();
  // An empty tree still states a 4-byte directory, the magic alone. With no file data, the
  // directory stream starts right after the 48-byte header.
  EXPECT_EQ(Le32(file, 28), 4U);
  EXPECT_EQ(Le32(file, 24), 48U);
  EXPECT_EQ(ParsePackage(file).directory, Bytes({'O', 'b', 'e', 'l'}));
}

}  // namespace
}  // namespace installer::testing
