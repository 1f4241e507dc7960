/*
 * Shows the debug session's data table to a Qt view while keeping its own row count. rowCount
 * returns rows_, which only Refresh changes. generation_ tells Refresh when the table was started
 * over, so the model is reset rather than having rows appended.
 */
#include "workstation/gui/debugger/data_table_model.h"

namespace workstation::gui::debugger {

namespace core = ::workstation::debugger;

DataTableModel::DataTableModel(const core::DebugSession& page, QObject* parent)
    : QAbstractTableModel(parent),
      page_(page),
      channels_(page.data_table().channels()),
      rows_(static_cast<int>(page.data_table().rows().size())),
      generation_(page.data_table().generation()) {}

int DataTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1 + channels_; }

QVariant DataTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Every valid cell, column 0 and rows not yet in the table included, asks for centring.
  if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
  const auto& rows = table().rows();
  const auto row = static_cast<std::size_t>(index.row());
  // Until the next refresh the table may hold fewer rows than are shown.
  if (role != Qt::DisplayRole || index.column() == 0 || row >= rows.size()) return {};
  // Column 1 shows channel 0, so the channel is the column minus one.
  return QString::fromStdString(core::CellText(rows[row], index.column() - 1));
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section == 0) return {};
  // Column 1 is titled "0", column 2 "1", and so on; column 0 has no title.
  return QString::number(section - 1);
}

bool DataTableModel::Refresh() {
  const int rows = static_cast<int>(table().rows().size());
  // A new generation replaces the channel count and every row at once. It returns true only if the
  // new table already has rows.
  if (table().generation() != generation_) {
    beginResetModel();
    channels_ = table().channels();
    rows_ = rows;
    generation_ = table().generation();
    endResetModel();
    return rows > 0;
  }
  if (rows == rows_) return false;
  // With rows_ = 10 and 14 rows in the table, rows 10..13 are announced as inserted.
  beginInsertRows({}, rows_, rows - 1);
  rows_ = rows;
  endInsertRows();
  return true;
}

}  // namespace workstation::gui::debugger
