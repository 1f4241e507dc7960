#include "common/gui/svg_picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace common::gui {

QPixmap SvgPixmap(const QString& resource, QSize size, qreal device_pixel_ratio) {
  QPixmap pixmap(size * device_pixel_ratio);
  pixmap.setDevicePixelRatio(device_pixel_ratio);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(resource);
  QPainter painter(&pixmap);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return pixmap;
}

QIcon SvgIcon(const QString& resource) {
  QIcon icon;
  for (const int side : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(SvgPixmap(resource, QSize(side, side), 1.0));
  return icon;
}

}  // namespace common::gui
