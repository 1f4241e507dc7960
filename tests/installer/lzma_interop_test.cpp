// Streams cross between our coder and others: xz (liblzma's command line,
// driven as a raw LZMA1 coder) and the literal-only encoder of the tests,
// whose streams end without the end marker as LzmaLib's do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/files/utf8_path.h"
#include "installer/core/package_file.h"
#include "tests/installer/package_fixture.h"

namespace installer::testing {
namespace {

constexpr const char* kRawOptions = "--format=raw --lzma1=preset=5,dict=16MiB,lc=3,lp=0,pb=2,nice=32";

std::string MixedContent() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i * 7 % 1000) + " of the driver\n";
  for (int i = 0; i < 50000; ++i) text += static_cast<char>((i * 2654435761U) >> 24);
  return text;
}

class LzmaInteropTest : public PackageTest {
 protected:
  void SetUp() override {
    if (std::system("xz --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "xz is not installed";
  }
  // Runs xz on `input`, returning what it wrote; fails the test when xz does.
  std::string Xz(const std::string& options, const std::string& input) {
    const auto in = dir_.Write("xz.in", input);
    const auto out = dir_ / "xz.out";
    const std::string command =
        "xz " + options + " -c < " + common::files::Utf8Of(in) + " > " + common::files::Utf8Of(out);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return test_support::ReadFile(out);
  }
};

TEST_F(LzmaInteropTest, OurStreamsDecodeWithXz) {
  const std::string content = MixedContent();
  MakeFile("Custom/Bin51/MPT51.DLL", content);
  ASSERT_TRUE(Pack().ok());
  const Bytes file = PackageBytes();
  const ParsedPackage parsed = ParsePackage(file);
  const ParsedRecord& data = parsed.records.back();
  ASSERT_EQ(data.size, content.size());

  const std::string stream(file.begin() + data.data_offset, file.begin() + data.data_offset + data.compressed_length);
  EXPECT_EQ(Xz(std::string("-d ") + kRawOptions, stream), content);

  const std::string directory(file.begin() + Le32(file, 24), file.end());
  const std::string decoded = Xz(std::string("-d ") + kRawOptions, directory);
  EXPECT_EQ(Bytes(decoded.begin(), decoded.end()), parsed.directory);
}

TEST_F(LzmaInteropTest, StreamsOfOtherEncodersDecodeWithOurs) {
  const std::string content = MixedContent();
  const std::string from_xz = Xz(kRawOptions, content);
  const std::string text = "a stream that ends without the end marker, as LzmaCompress writes it";
  HandPackage package;
  package.records = {
      {.name = u"Custom", .first_child = At(1), .attributes = 0x10},
      {.name = u"xz.bin",
       .parent = At(0),
       .next_sibling = At(2),
       .stream = Bytes(from_xz.begin(), from_xz.end()),
       .size = static_cast<std::uint32_t>(content.size())},
      {.name = u"sdk.txt", .parent = At(0), .content = text},
  };
  WritePackage(package.Build());  // its directory is a stream without the end marker too

  core::PackageFile store(package_, &view_);
  const core::PackageOutcome outcome = store.Extract("Custom", dir_ / "out");
  ASSERT_TRUE(outcome.ok()) << ::testing::PrintToString(outcome.messages);
  EXPECT_EQ(test_support::ReadFile(dir_ / "out/xz.bin"), content);
  EXPECT_EQ(test_support::ReadFile(dir_ / "out/sdk.txt"), text);
}

}  // namespace
}  // namespace installer::testing
