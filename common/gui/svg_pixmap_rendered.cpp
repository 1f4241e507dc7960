/*
 * Renders the SVG with Qt Svg onto a transparent pixmap sized in device pixels, drawn across the
 * logical size so that it fills the pixmap at any scaling.
 */
#include <QPainter>
#include <QSvgRenderer>

#include "common/gui/svg_picture.h"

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

}  // namespace common::gui
