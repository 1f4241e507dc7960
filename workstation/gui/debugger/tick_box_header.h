#pragma once

#include <QHeaderView>

namespace workstation::gui::debugger {

// A horizontal header that shows a tick box in every section whose model
// gives it a check state, as the channel columns of the parameters table
// have. A click on a section is the model owner's to handle.
class TickBoxHeader final : public QHeaderView {
 public:
  explicit TickBoxHeader(QWidget* parent = nullptr);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;
};

}  // namespace workstation::gui::debugger
