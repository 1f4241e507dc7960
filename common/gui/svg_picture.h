#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace common::gui {

// An SVG resource drawn at `size` logical pixels, sharp at the screen's scaling.
[[nodiscard]] QPixmap SvgPixmap(const QString& resource, QSize size, qreal device_pixel_ratio);
// A window icon from an SVG resource, drawn at the usual icon sizes.
[[nodiscard]] QIcon SvgIcon(const QString& resource);

}  // namespace common::gui
