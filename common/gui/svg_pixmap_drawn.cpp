#include <QImage>
#include <QImageReader>

#include "common/gui/svg_picture.h"

namespace common::gui {

// Builds without Qt Svg hold each SVG resource as a PNG drawn at build time,
// four times its own size, under the SVG's name (cmake/OrvikResources.cmake):
// scaled down, it stays sharp up to 400 % scaling. Stretched to `size` like
// QSvgRenderer::render does.
QPixmap SvgPixmap(const QString& resource, QSize size, qreal device_pixel_ratio) {
  QImageReader reader(resource, "png");
  const QImage drawn = reader.read();
  QPixmap pixmap;
  if (drawn.isNull()) {
    pixmap = QPixmap(size * device_pixel_ratio);
    pixmap.fill(Qt::transparent);
  } else {
    pixmap =
        QPixmap::fromImage(drawn.scaled(size * device_pixel_ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  pixmap.setDevicePixelRatio(device_pixel_ratio);
  return pixmap;
}

}  // namespace common::gui
