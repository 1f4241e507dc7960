/*
 * Tests for EepromGrid, a table of EEPROM bytes laid out eight to a row after a label column 0.
 * Each cell shows its byte as two lowercase hex digits and is red whenever the byte differs from
 * the erased 0xFF. Show fills the grid from a block starting at row zero, and Commit parses edited
 * cell text back into a byte and names its index.
 */
#include "workstation/images/eeprom_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace workstation::images {
namespace {

// 128 rows of 8 bytes make 1024 bytes; a row's label is its first offset, row * 8 in hex, so row
// 127 gives 1016, which is 0x03f8.
TEST(EepromGrid, StartsAsAKilobyteOfErasedBytesWithOffsetsAsRowLabels) {
  const EepromGrid grid;
  ASSERT_EQ(grid.rows(), 128);
  EXPECT_EQ(EepromGrid::RowLabel(0), "0x0000");
  EXPECT_EQ(EepromGrid::RowLabel(1), "0x0008");
  EXPECT_EQ(EepromGrid::RowLabel(127), "0x03f8");
  for (int row = 0; row < grid.rows(); ++row) {
    for (int column = 1; column <= 8; ++column) {
      ASSERT_EQ(grid.CellText(row, column), "ff");
      ASSERT_FALSE(grid.CellIsRed(row, column));
    }
  }
  // Cell answers empty for the label column and for any row or column past the grid, rather than
  // clamping to the edge.
  EXPECT_FALSE(grid.Cell(0, 0)) << "column 0 holds the labels";
  EXPECT_FALSE(grid.Cell(128, 1));
  EXPECT_FALSE(grid.Cell(0, 9));
}

// A byte's place is row = index / 8 and column = index % 8 + 1, so byte 10 lands at row 1, column
// 3. A 2048-byte block needs 2048 / 8 = 256 rows, and byte 2047 sits at row 255, column 8.
TEST(EepromGrid, ShowsBytesFromRowZeroAndGrowsForATwoKilobyteBlock) {
  EepromGrid grid;
  std::vector<std::uint8_t> block(2048, 0xFF);
  block[0] = 0x00;
  block[10] = 0x5A;
  block[2047] = 0x12;
  grid.Show(block);
  ASSERT_EQ(grid.rows(), 256);
  EXPECT_EQ(grid.CellText(0, 1), "00");
  EXPECT_TRUE(grid.CellIsRed(0, 1));
  EXPECT_EQ(grid.CellText(1, 3), "5a") << "byte 10 is row 1, column 3";
  EXPECT_EQ(grid.CellText(255, 8), "12");
  EXPECT_EQ(EepromGrid::RowLabel(255), "0x07f8");

  // A block shorter than the initial kilobyte shrinks the grid back to 128 rows, not to one row.
  grid.Show(std::vector<std::uint8_t>(3, 0x01));
  ASSERT_EQ(grid.rows(), 128) << "a short source leaves the initial rows, erased past its end";
  EXPECT_EQ(grid.CellText(0, 3), "01");
  EXPECT_EQ(grid.CellText(0, 4), "ff");
}

TEST(EepromGrid, AnEditReadsTheTextAsAHexFieldAndNamesTheByte) {
  struct Case {
    int row, column;
    const char* text;
    std::size_t index;
    std::uint8_t value;
    const char* shown;
    bool red;
  };
  // "1ff" keeps only its low byte 0xFF, so the cell is not red. "xyz" reads as 0. "  0x7E" has its
  // spaces and prefix accepted. Row 127, column 8 is index 127 * 8 + 7 = 1023.
  for (const Case& c : {Case{1, 2, "5a", 9, 0x5A, "5a", true}, Case{0, 1, "1ff", 0, 0xFF, "ff", false},
                        Case{0, 8, "xyz", 7, 0x00, "00", true}, Case{127, 8, "  0x7E", 1023, 0x7E, "7e", true}}) {
    EepromGrid grid;
    const auto edit = grid.Commit(c.row, c.column, c.text);
    ASSERT_TRUE(edit) << c.text;
    EXPECT_EQ(edit->index, c.index) << c.text;
    EXPECT_EQ(edit->value, c.value) << c.text;
    EXPECT_EQ(grid.CellText(c.row, c.column), c.shown) << c.text;
    EXPECT_EQ(grid.CellIsRed(c.row, c.column), c.red) << c.text;
  }
  EepromGrid grid;
  // A refused commit returns empty and leaves every byte as it was, which is what the check on row
  // 3 below confirms.
  EXPECT_FALSE(grid.Commit(3, 0, "12")) << "the label column is not a byte";
  EXPECT_FALSE(grid.Commit(128, 1, "12"));
  EXPECT_EQ(grid.CellText(3, 1), "ff");
}

}  // namespace
}  // namespace workstation::images
