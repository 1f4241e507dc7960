/*
 * Paints the debug page's round lamps and the download result. One routine, PaintLamp, draws the
 * shaded disc for both LampIcon and StatusLamp, so the icons in the parameters table match the
 * status lamp. The setters of StatusLamp and DownloadResult repaint only when their value really
 * changes.
 */
#include "workstation/gui/debugger/debug_pictures.h"

#include <QPainter>
#include <QPixmap>

namespace workstation::gui::debugger {
namespace {

namespace core = ::workstation::debugger;

QColor LampColour(core::Lamp lamp) {
  switch (lamp) {
    case core::Lamp::kIdle:
      return {0, 100, 0};
    case core::Lamp::kFrameReceived:
      return {0, 230, 0};
    case core::Lamp::kFrameError:
      return {230, 0, 0};
  }
  // A value outside the enumerators falls through to a default-constructed QColor.
  return {};
}

void PaintLamp(QPainter& painter, const QRectF& area, core::Lamp lamp) {
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by a pixel on each side so the 1-pixel outline is not clipped: a 16×16 area gives a
  // 14×14 disc starting at (1, 1).
  const QRectF disc = area.adjusted(1, 1, -1, -1);
  // The highlight sits up and left of centre by a fifth of the disc; for 14 pixels that is 2.8,
  // with a radius of 14 / 1.4 = 10.
  QRadialGradient shine(disc.center() - QPointF(disc.width() / 5, disc.height() / 5), disc.width() / 1.4);
  const QColor colour = LampColour(lamp);
  shine.setColorAt(0, colour.lighter(160));
  shine.setColorAt(1, colour);
  painter.setPen(QPen(colour.darker(200), 1));
  painter.setBrush(shine);
  painter.drawEllipse(disc);
}

}  // namespace

QIcon LampIcon(core::Lamp lamp, int size) {
  QIcon icon;
  // One pixmap per pixel ratio: size 16 at ratio 2 is a 32×32 pixmap painted in 16 logical units,
  // and QIcon picks the closest ratio for the screen.
  for (const qreal ratio : {1.0, 2.0, 3.0}) {
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintLamp(painter, QRectF(0, 0, size, size), lamp);
    // The painter must finish before the pixmap is handed to the icon.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

StatusLamp::StatusLamp(QWidget* parent) : QWidget(parent) { setFixedSize(16, 16); }

void StatusLamp::SetLamp(core::Lamp lamp) {
  // Frames may arrive far faster than the lamp changes, so an unchanged lamp schedules no repaint.
  if (lamp == lamp_) return;
  lamp_ = lamp;
  update();
}

void StatusLamp::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintLamp(painter, QRectF(rect()), lamp_);
}

DownloadResult::DownloadResult(QWidget* parent) : QWidget(parent) { setFixedSize(41, 31); }

void DownloadResult::SetPicture(core::CtkPicture picture) {
  if (picture == picture_) return;
  picture_ = picture;
  update();
}

void DownloadResult::paintEvent(QPaintEvent*) {
  // Hidden paints nothing, but the widget keeps its fixed size in the layout.
  if (picture_ == core::CtkPicture::kHidden) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font = painter.font();
  font.setPixelSize(22);
  font.setBold(true);
  painter.setFont(font);
  // Every picture other than kOk and kHidden shows red "NG".
  const bool ok = picture_ == core::CtkPicture::kOk;
  painter.setPen(ok ? QColor(0, 170, 0) : QColor(220, 0, 0));
  painter.drawText(rect(), Qt::AlignCenter, ok ? QStringLiteral("OK") : QStringLiteral("NG"));
}

}  // namespace workstation::gui::debugger
