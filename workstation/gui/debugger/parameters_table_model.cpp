/*
 * Serves the debug session's parameters table to Qt views by reading it live through page_ on
 * every data and headerData call. Only the column count is cached in channels_, so the view's
 * shape changes only on Rebuild. Values and header tick boxes change in place and are announced by
 * RefreshValues and RefreshHeaders. The key lamp icon is painted once, when the model is made.
 */
#include "workstation/gui/debugger/parameters_table_model.h"

#include <QColor>

#include "workstation/debugger/channel_colours.h"
#include "workstation/debugger/debug_texts.h"
#include "workstation/gui/debugger/debug_pictures.h"

namespace workstation::gui::debugger {
namespace {

namespace core = ::workstation::debugger;
using core::ParametersRow;

constexpr int kLampSize = 16;

// Uses the view's explicit length, since a string_view need not end in a null.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

ParametersTableModel::ParametersTableModel(const core::DebugSession& page, QObject* parent)
    : QAbstractTableModel(parent),
      page_(page),
      channels_(page.parameters_table().channels),
      key_lamp_(LampIcon(core::Lamp::kFrameReceived, kLampSize)) {}

int ParametersTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat, so a valid parent has no rows; the row count is fixed and does not depend
  // on the run.
  return parent.isValid() ? 0 : core::kParametersRows;
}

int ParametersTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1 + channels_; }

QVariant ParametersTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<ParametersRow>(index.row());
  // Alignment applies to every cell, the name column included.
  if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
  if (index.column() == 0) {
    return role == Qt::DisplayRole ? Text(core::texts::kParametersRowNames[static_cast<std::size_t>(index.row())])
                                   : QVariant();
  }
  // Column 1 is channel 0.
  const int channel = index.column() - 1;
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(core::ParametersCellText(table(), row, channel));
    case Qt::DecorationRole:
      // key_lamps is a bit mask with bit n for channel n: 0b101 lights channels 0 and 2.
      return row == ParametersRow::kKeyFlag && (table().key_lamps >> channel & 1U) != 0 ? key_lamp_ : QVariant();
    case Qt::BackgroundRole:
      if (row != ParametersRow::kColour) return {};
      {
        // The colour depends only on the channel index, not on any frame.
        const core::Rgb colour = core::kChannelColours[static_cast<std::size_t>(channel)];
        return QColor(colour.red, colour.green, colour.blue);
      }
    default:
      return {};
  }
}

QVariant ParametersTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (section == 0) return role == Qt::DisplayRole ? Text(core::texts::kParametersColumn) : QVariant();
  // Only channel sections within the cached count get a check state; the others get none, so
  // TickBoxHeader draws no box there.
  if (role != Qt::CheckStateRole || section > channels_) return {};
  switch (table().header_state[static_cast<std::size_t>(section - 1)]) {
    case core::kBoxEmpty:
      return Qt::Unchecked;
    case core::kBoxTicked:
      return Qt::Checked;
    default:
      return {};  // no box
  }
}

void ParametersTableModel::Rebuild() {
  // The reset brackets the count change so views drop every index made under the old column count.
  beginResetModel();
  channels_ = table().channels;
  endResetModel();
}

void ParametersTableModel::RefreshValues() {
  // With no channel columns there is no valid range to announce.
  if (channels_ == 0) return;
  // Covers rows kBaseline through kKeyFlag and columns 1 through channels_; with 4 channels, that
  // is columns 1 to 4. Column 0 holds fixed names and is left out.
  emit dataChanged(index(static_cast<int>(ParametersRow::kBaseline), 1),
                   index(static_cast<int>(ParametersRow::kKeyFlag), channels_));
}

void ParametersTableModel::RefreshHeaders() {
  // Sections 1 through channels_, matching the channel columns.
  if (channels_ > 0) emit headerDataChanged(Qt::Horizontal, 1, channels_);
}

}  // namespace workstation::gui::debugger
