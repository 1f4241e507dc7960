#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace workstation::images {

// What an in-place edit of an EEPROM cell tells the programming page: the
// byte's index in the table (row × 8 + column − 1) and its new value.
struct EepromCellEdit {
  std::size_t index;
  std::uint8_t value;
};

// One of the programming page's two EEPROM tables as a model: a label column
// with the offset of each row, eight byte columns, a byte shown as two
// lower-case hexadecimal digits in red unless it is 0xFF. Every byte cell
// can be edited in place; the edit changes the cell and yields the notice
// the page stores (the table itself is no buffer).
class EepromGrid {
 public:
  static constexpr int kByteColumns = 8;
  static constexpr int kInitialRows = 128;  // the kilobyte an EEPROM write sends

  EepromGrid() { Show({}); }

  // Shows `bytes` from row 0: at least the initial rows (0xFF where `bytes`
  // ends), more when the bytes need them (a 2 KiB block gets 256 rows).
  void Show(std::span<const std::uint8_t> bytes);

  [[nodiscard]] int rows() const { return static_cast<int>(cells_.size()) / kByteColumns; }
  // Row r's label: its first byte's offset ("0x%04x").
  [[nodiscard]] static std::string RowLabel(int row);
  // Columns count from 1 (column 0 holds the labels); nullopt outside the grid.
  [[nodiscard]] std::optional<std::uint8_t> Cell(int row, int column) const;
  [[nodiscard]] std::string CellText(int row, int column) const;
  [[nodiscard]] bool CellIsRed(int row, int column) const;

  // Ends an in-place edit of cell (row, column) with the editor's text; nullopt
  // for the label column or a cell outside the grid.
  std::optional<EepromCellEdit> Commit(int row, int column, std::string_view text);

 private:
  [[nodiscard]] std::optional<std::size_t> IndexOf(int row, int column) const;

  std::vector<std::uint8_t> cells_;
};

}  // namespace workstation::images
