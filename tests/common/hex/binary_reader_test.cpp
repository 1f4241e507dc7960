#include "common/hex/binary_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/temp_dir.h"

namespace common::hex {
namespace {

struct SizeCase {
  const char* name;
  std::size_t size;
  const ReaderRules& rules;
  std::int32_t result;
};

class BinaryReaderSizeTest : public ::testing::TestWithParam<SizeCase> {};

// The two programs draw the line one byte apart: the workstation never
// reads a file of a full 64 KiB, the updater does.
TEST_P(BinaryReaderSizeTest, ReadsUpToTheLimitOfItsProgram) {
  const SizeCase& c = GetParam();
  test_support::TempDir dir;
  std::string bytes(c.size, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  auto image = std::make_unique<ImageBuffer>();
  Erase(*image);

  // A file over the limit is passed over unread, which an empty file is not.
  const bool too_large = c.size > c.rules.max_binary_bytes;
  EXPECT_EQ(ReadBinaryFile(dir.Write("image.bin", bytes), *image, c.rules), (LoadResult{c.result, {}, too_large}));
  if (c.result > 0) {
    EXPECT_EQ(std::string(image->begin(), image->begin() + c.result), bytes);
  } else {
    EXPECT_EQ((*image)[0], kErased);
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, BinaryReaderSizeTest,
                         ::testing::Values(SizeCase{"workstation_empty", 0, kWorkstationRules, 0},
                                           SizeCase{"workstation_65535", 0xFFFF, kWorkstationRules, 0xFFFF},
                                           SizeCase{"workstation_65536", 0x10000, kWorkstationRules, 0},
                                           SizeCase{"updater_65536", 0x10000, kUpdaterRules, 0x10000},
                                           SizeCase{"updater_65537", 0x10001, kUpdaterRules, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BinaryReader, UnopenableFileIsReported) {
  test_support::TempDir dir;
  auto image = std::make_unique<ImageBuffer>();
  EXPECT_EQ(ReadBinaryFile(dir / "absent.bin", *image, kWorkstationRules), (LoadResult{-1, texts::kBinOpenError}));
  EXPECT_EQ(ReadBinaryFile(dir.path(), *image, kUpdaterRules), (LoadResult{-1, texts::kBinOpenError}));
}

}  // namespace
}  // namespace common::hex
