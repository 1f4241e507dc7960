#pragma once

#include <QDialog>

namespace workstation::gui {

// "关于 Orvik": the icon, the software, firmware and hardware lines, and 确定.
class AboutBox final : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace workstation::gui
