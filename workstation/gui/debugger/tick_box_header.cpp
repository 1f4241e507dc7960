/*
 * Draws each horizontal header section as usual, then overlays a style-drawn check box wherever
 * the model's headerData gives that section a check state. Sections without one look like plain
 * headers.
 */
#include "workstation/gui/debugger/tick_box_header.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace workstation::gui::debugger {

TickBoxHeader::TickBoxHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
}

void TickBoxHeader::paintSection(QPainter* painter, const QRect& rect, int logical_index) const {
  // Save and restore keep the base painting's pen, brush and clip from affecting the box.
  painter->save();
  QHeaderView::paintSection(painter, rect, logical_index);
  painter->restore();
  const QVariant state = model()->headerData(logical_index, orientation(), Qt::CheckStateRole);
  if (!state.isValid()) return;
  QStyleOptionButton box;
  const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
  const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  // Centres the indicator: for a section from x 0 to 99 and a 13-pixel indicator, left = 49 − 6 +
  // 1 = 44.
  box.rect = QRect(rect.center().x() - width / 2 + 1, rect.center().y() - height / 2 + 1, width, height);
  box.state =
      QStyle::State_Enabled | (state.value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
}

}  // namespace workstation::gui::debugger
