/*
 * Presents an EepromGrid as a Qt table: column 0 labels each row, and each further column holds
 * one byte column. The grid supplies cell text and red marking, and decides whether typed text is
 * committed. Show replaces the contents with a model reset. An accepted edit emits dataChanged for
 * its cell and then cellEdited with the grid's result. EepromTable owns the model and sets up
 * fonts, sizing and edit triggers.
 */
#include "workstation/gui/eeprom_table.h"

#include <QBrush>
#include <QFontDatabase>
#include <QHeaderView>

#include "common/gui/text.h"
#include "workstation/operations/page_texts.h"

namespace workstation::gui {

using common::gui::FromUtf8;
using images::EepromGrid;

void EepromTableModel::Show(std::span<const std::uint8_t> bytes) {
  // A reset is needed because the row count may change with the number of bytes.
  beginResetModel();
  grid_.Show(bytes);
  endResetModel();
}

int EepromTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.rows(); }

int EepromTableModel::columnCount(const QModelIndex& parent) const {
  // One label column comes before the byte columns.
  return parent.isValid() ? 0 : EepromGrid::kByteColumns + 1;
}

QVariant EepromTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // The label column uses the static RowLabel. Byte cells pass the table column, label column
      // included, to the grid.
      return FromUtf8(column == 0 ? EepromGrid::RowLabel(row) : grid_.CellText(row, column));
    case Qt::ForegroundRole:
      // Only byte cells can be red.
      if (column > 0 && grid_.CellIsRed(row, column)) return QBrush(QColor(255, 0, 0));
      return {};
    case Qt::TextAlignmentRole:
      return QVariant(static_cast<int>(Qt::AlignCenter));
    default:
      return {};
  }
}

QVariant EepromTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == 0) return FromUtf8(operations::texts::kEepromColumn);
  // Byte columns are numbered from 0, so section 1 is titled "0".
  return QString::number(section - 1);
}

Qt::ItemFlags EepromTableModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // Only byte cells are editable; the label column is not.
  return index.column() > 0 ? flags | Qt::ItemIsEditable : flags;
}

bool EepromTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole) return false;
  // The grid decides whether the text is acceptable; an empty result leaves the cell as it was and
  // reports failure to the view.
  const auto edit = grid_.Commit(index.row(), index.column(), value.toString().toStdString());
  if (!edit) return false;
  emit dataChanged(index, index);
  emit cellEdited(*edit);
  return true;
}

EepromTable::EepromTable(QWidget* parent) : QTableView(parent) {
  setModel(&model_);
  // A fixed-width font keeps the characters lined up from row to row.
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The label column keeps the whole offset and its title readable; the byte columns share the rest.
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  horizontalHeader()->setMinimumSectionSize(30);
  // Row height is the font height plus 6 pixels of padding.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // Any key press starts editing the current cell, so typing overwrites it directly.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

}  // namespace workstation::gui
