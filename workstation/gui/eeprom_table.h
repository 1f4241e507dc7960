#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <cstdint>
#include <span>

#include "workstation/images/eeprom_grid.h"

namespace workstation::gui {

// The EEPROM grid as a Qt table model: the label column, eight byte columns,
// red bytes, and the in-place edit that ends in the grid's notice.
class EepromTableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void Show(std::span<const std::uint8_t> bytes);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  void cellEdited(images::EepromCellEdit edit);

 private:
  images::EepromGrid grid_;
};

// One of the programming page's two EEPROM tables.
class EepromTable final : public QTableView {
  Q_OBJECT

 public:
  explicit EepromTable(QWidget* parent = nullptr);

  [[nodiscard]] EepromTableModel& table_model() { return model_; }

 private:
  EepromTableModel model_;
};

}  // namespace workstation::gui
