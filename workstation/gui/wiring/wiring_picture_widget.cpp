/*
 * A framed widget fixed to the picture's size plus its border, repainted only when its id changes.
 * paintEvent paints the picture shifted into the contents rect, then resets the transform so the
 * frame is drawn in widget coordinates.
 */
#include "workstation/gui/wiring/wiring_picture_widget.h"

#include <QPainter>

#include "workstation/gui/wiring/wiring_picture_painter.h"
#include "workstation/wiring/wiring_layout.h"

namespace workstation::gui::wiring {

WiringPictureWidget::WiringPictureWidget(int picture, QWidget* parent) : QFrame(parent), picture_(picture) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  // Both sides count, so a 1-pixel box adds 2 to each dimension.
  const int frame = 2 * frameWidth();
  setFixedSize(::workstation::wiring::kPictureWidth + frame, ::workstation::wiring::kPictureHeight + frame);
}

void WiringPictureWidget::SetPicture(int picture) {
  if (picture == picture_) return;
  picture_ = picture;
  update();
}

void WiringPictureWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.translate(contentsRect().topLeft());
  PaintWiringPicture(painter, picture_);
  painter.resetTransform();
  drawFrame(&painter);
}

}  // namespace workstation::gui::wiring
