#pragma once

#include <QAbstractTableModel>

#include "workstation/debugger/debug_session.h"

namespace workstation::gui::debugger {

// The running data table over the debug page's: column 0 empty, then a
// column per channel titled with its number; a row per shown frame. The
// model shows the rows it last announced, so rows arrive in batches.
class DataTableModel final : public QAbstractTableModel {
 public:
  DataTableModel(const ::workstation::debugger::DebugSession& page, QObject* parent);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Shows the rows added since the last call, or the whole table anew when
  // it started afresh. True when rows were added.
  bool Refresh();

 private:
  [[nodiscard]] const ::workstation::debugger::DataTable& table() const { return page_.data_table(); }

  const ::workstation::debugger::DebugSession& page_;
  int channels_;
  int rows_ = 0;
  int generation_;
};

}  // namespace workstation::gui::debugger
