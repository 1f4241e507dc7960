/*
 * Builds the icon from pixmaps of the resource at seven square sizes, 16 to 256 pixels, at scale
 * 1.
 */
#include "common/gui/svg_picture.h"

namespace common::gui {

QIcon SvgIcon(const QString& resource) {
  QIcon icon;
  for (const int side : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(SvgPixmap(resource, QSize(side, side), 1.0));
  return icon;
}

}  // namespace common::gui
