/*
 * Keeps the table's bytes in one flat vector, eight per row, and maps (row, column) to an index,
 * with column 0 reserved for labels. Show refills the vector. Cell, CellText and CellIsRed read
 * through IndexOf, and Commit writes through it and returns the change for the page to store.
 */
#include "workstation/images/eeprom_grid.h"

#include <algorithm>

#include "common/hex/image_buffer.h"
#include "common/text/format.h"
#include "common/text/hex_field.h"

namespace workstation::images {

void EepromGrid::Show(std::span<const std::uint8_t> bytes) {
  const std::size_t minimum = std::size_t{kInitialRows} * kByteColumns;
  // Rounded up to whole rows. For example, 1030 bytes give (1030+7)/8×8=1032 cells, more than the
  // 1024-cell minimum, so the grid has 129 rows with the last two cells erased.
  const std::size_t whole_rows = (bytes.size() + kByteColumns - 1) / kByteColumns * kByteColumns;
  cells_.assign(std::max(minimum, whole_rows), common::hex::kErased);
  std::copy(bytes.begin(), bytes.end(), cells_.begin());
}

std::string EepromGrid::RowLabel(int row) { return common::text::Format("0x%04x", row * kByteColumns); }

std::optional<std::size_t> EepromGrid::IndexOf(int row, int column) const {
  // Valid columns are 1 to 8; column 0 is the label column.
  if (row < 0 || row >= rows() || column < 1 || column > kByteColumns) return std::nullopt;
  return static_cast<std::size_t>(row) * kByteColumns + static_cast<std::size_t>(column - 1);
}

std::optional<std::uint8_t> EepromGrid::Cell(int row, int column) const {
  const auto index = IndexOf(row, column);
  if (!index) return std::nullopt;
  return cells_[*index];
}

std::string EepromGrid::CellText(int row, int column) const {
  const auto byte = Cell(row, column);
  return byte ? common::text::Format("%02x", *byte) : std::string();
}

bool EepromGrid::CellIsRed(int row, int column) const {
  const auto byte = Cell(row, column);
  return byte && *byte != common::hex::kErased;
}

std::optional<EepromCellEdit> EepromGrid::Commit(int row, int column, std::string_view text) {
  const auto index = IndexOf(row, column);
  if (!index) return std::nullopt;
  // Whatever value ParseHexField makes of the text is stored; nothing is rejected here.
  const std::uint8_t value = common::text::ParseHexField(text);
  cells_[*index] = value;
  return EepromCellEdit{*index, value};
}

}  // namespace workstation::images
