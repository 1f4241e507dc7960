#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include "workstation/debugger/debug_session.h"

namespace workstation::gui::debugger {

// The parameters table over the debug page's: column 0 names the rows, then
// a column per channel of the run with its tick box as the header's check
// state; the latest frame's values, the key lamps as pictures, and the
// "Color" row in the channels' colours. The model shows the columns it last
// announced, so the page decides when a rebuilt table appears.
class ParametersTableModel final : public QAbstractTableModel {
 public:
  ParametersTableModel(const ::workstation::debugger::DebugSession& page, QObject* parent);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The table has columns for a new run.
  void Rebuild();
  // Rows 1..4 show another frame.
  void RefreshValues();
  // The header tick boxes may have changed.
  void RefreshHeaders();

 private:
  [[nodiscard]] const ::workstation::debugger::ParametersTable& table() const { return page_.parameters_table(); }

  const ::workstation::debugger::DebugSession& page_;
  int channels_;
  QIcon key_lamp_;
};

}  // namespace workstation::gui::debugger
