/*
 * Paints either the brand picture or one wiring picture with QPainter. PaintWiringPicture saves
 * the painter's state, enables antialiasing and dispatches by id. A wiring picture is painted from
 * the layout LayOutPicture computes, in layers: paper, pins, bodies, the pin-1 notch, wires,
 * junction dots and finally texts, so later layers cover earlier ones. Font and Ink pick each
 * text's size, weight and colour from its role.
 */
#include "workstation/gui/wiring/wiring_picture_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "workstation/wiring/wiring_layout.h"
#include "workstation/wiring/wiring_texts.h"

namespace workstation::gui::wiring {
namespace {

namespace core = ::workstation::wiring;

const QColor kPaper(255, 255, 255);
const QColor kInk(40, 40, 40);
const QColor kConnectorFill(225, 235, 250);
const QColor kChipFill(60, 60, 66);
const QColor kChipInk(240, 240, 240);
const QColor kPinMetal(160, 160, 160);
const QColor kWire(200, 40, 40);
const QColor kWireName(20, 90, 200);
const QColor kDefaultMark(255, 210, 80);

// Every role uses one CJK-capable family with a sans-serif fallback hint. Pixel sizes keep the
// text in proportion to the fixed logical picture.
QFont Font(core::TextRole role) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setStyleHint(QFont::SansSerif);
  switch (role) {
    case core::TextRole::kTitle:
      font.setPixelSize(15);
      font.setBold(true);
      break;
    case core::TextRole::kCaption:
      font.setPixelSize(11);
      font.setBold(true);
      break;
    case core::TextRole::kPinNumber:
      font.setPixelSize(9);
      break;
    case core::TextRole::kWireName:
      font.setPixelSize(10);
      font.setBold(true);
      break;
    case core::TextRole::kPinName:
    case core::TextRole::kDefaultPinName:
      font.setPixelSize(10);
      break;
  }
  return font;
}

// Texts inside the chip's body are light on its dark face.
QColor Ink(const core::Text& text, const core::Box& chip) {
  // Strictly inside the chip box, so a text lying on the chip's border counts as off the chip.
  const bool on_chip =
      chip.left < text.at.x && text.at.x < chip.right && chip.top < text.at.y && text.at.y < chip.bottom;
  switch (text.role) {
    case core::TextRole::kWireName:
      return kWireName;
    case core::TextRole::kDefaultPinName:
      return kDefaultMark;
    default:
      return on_chip ? kChipInk : kInk;
  }
}

void DrawText(QPainter& painter, const core::Text& text, const QColor& ink) {
  const QFont font = Font(text.role);
  painter.setFont(font);
  painter.setPen(ink);
  const QString string = QString::fromStdString(text.text);
  // The box is the measured width plus 2 pixels of slack, placed so that `at` is its left edge,
  // right edge or centre. For example, a centred 40-pixel text at x=100 gets width 42 and left
  // 100−21=79.
  const int width = QFontMetrics(font).horizontalAdvance(string) + 2;
  const int height = QFontMetrics(font).height();
  const int left = text.align == core::Align::kLeft    ? text.at.x
                   : text.align == core::Align::kRight ? text.at.x - width
                                                       : text.at.x - width / 2;
  const Qt::Alignment align = text.align == core::Align::kLeft    ? Qt::AlignLeft
                              : text.align == core::Align::kRight ? Qt::AlignRight
                                                                  : Qt::AlignHCenter;
  // The box is also centred vertically on at.y, so `at` is the text's middle line.
  painter.drawText(QRect(left, text.at.y - height / 2, width, height), align | Qt::AlignVCenter, string);
}

QPoint At(const core::Point& point) { return {point.x, point.y}; }

void DrawPins(QPainter& painter, const std::vector<core::Pin>& pins) {
  // Flat caps make each pin line end exactly at its edge and tip points.
  painter.setPen(QPen(kPinMetal, 3, Qt::SolidLine, Qt::FlatCap));
  for (const core::Pin& pin : pins) painter.drawLine(At(pin.edge), At(pin.tip));
}

void DrawBody(QPainter& painter, const core::Box& box, const QColor& fill, const QColor& edge) {
  painter.setPen(QPen(edge, 1.5));
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top), 4, 4);
}

void PaintPicture(QPainter& painter, const core::WiringPicture& picture) {
  const core::PictureLayout layout = core::LayOutPicture(picture);
  painter.fillRect(QRect(0, 0, core::kPictureWidth, core::kPictureHeight), kPaper);

  // Pins are drawn before the bodies, so any part of a pin that reaches inside a body is covered
  // by it.
  DrawPins(painter, layout.connector_pins);
  DrawPins(painter, layout.chip_pins);
  DrawBody(painter, layout.connector, kConnectorFill, kInk);
  DrawBody(painter, layout.chip, kChipFill, kChipFill.darker(150));
  // The notch that marks the end of pin 1.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kChipFill.lighter(170));
  const int centre = (layout.chip.left + layout.chip.right) / 2;
  // A 16-pixel half-circle centred on the chip's top edge. Qt angles are in sixteenths of a
  // degree: starting at 180° and sweeping 180° counter-clockwise gives the lower half, which lies
  // on the body.
  painter.drawPie(QRect(centre - 8, layout.chip.top - 8, 16, 16), 180 * 16, 180 * 16);

  for (const core::WireRoute& wire : layout.wires) {
    // Alternative routes are dashed to tell them apart from solid ones.
    QPen pen(kWire, 2, wire.alternative ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPolygon route;
    for (const core::Point& point : wire.points) route << At(point);
    painter.drawPolyline(route);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(kWire);
  // A dot of radius 3 is drawn at each junction point, over the wires.
  for (const core::Point& junction : layout.junctions) painter.drawEllipse(At(junction), 3, 3);

  // Texts are drawn last, so no wire or body hides them.
  for (const core::Text& text : layout.texts) DrawText(painter, text, Ink(text, layout.chip));
}

// The root's picture: the brand on a blue ground with a chip beside it.
void PaintBrand(QPainter& painter) {
  // A vertical gradient running from the top to the bottom of the picture.
  QLinearGradient ground(0, 0, 0, core::kPictureHeight);
  ground.setColorAt(0, QColor(20, 60, 130));
  ground.setColorAt(1, QColor(8, 24, 60));
  painter.fillRect(QRect(0, 0, core::kPictureWidth, core::kPictureHeight), ground);

  const QRect chip(300, 96, 120, 140);
  painter.setPen(QPen(QColor(190, 200, 215), 4, Qt::SolidLine, Qt::FlatCap));
  // Seven pins per side, 18 pixels apart and starting 16 below the top. The last pin sits at
  // y=96+16+108=220, inside the body, which ends at 235.
  for (int pin = 0; pin < 7; ++pin) {
    const int y = chip.top() + 16 + 18 * pin;
    painter.drawLine(chip.left() - 14, y, chip.left(), y);
    painter.drawLine(chip.right(), y, chip.right() + 14, y);
  }
  painter.setPen(QPen(QColor(120, 130, 150), 2));
  painter.setBrush(QColor(30, 32, 40));
  painter.drawRoundedRect(chip, 8, 8);
  painter.setBrush(QColor(70, 75, 90));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPoint(chip.left() + 18, chip.top() + 18), 6, 6);

  QFont brand(QStringLiteral("Noto Sans CJK SC"));
  brand.setStyleHint(QFont::SansSerif);
  brand.setPixelSize(64);
  brand.setBold(true);
  painter.setFont(brand);
  painter.setPen(QColor(255, 255, 255));
  // The brand box ends at x=24+250=274, left of the pins that begin at x=286.
  painter.drawText(QRect(24, 96, 250, 140), Qt::AlignCenter, QString::fromUtf8(core::texts::kBrand.data()));
  // The same font is reused, smaller and not bold, for the group line under the brand.
  brand.setPixelSize(18);
  brand.setBold(false);
  painter.setFont(brand);
  painter.setPen(QColor(170, 200, 255));
  painter.drawText(QRect(24, 236, 250, 30), Qt::AlignCenter, QString::fromUtf8(core::texts::kGroup.data()));
}

}  // namespace

void PaintWiringPicture(QPainter& painter, int id) {
  // save and restore hand the caller back its pen, brush, font and render hints unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (id == core::kBrandPicture) {
    PaintBrand(painter);
  } else if (const core::WiringPicture* picture = core::FindWiringPicture(id)) {
    PaintPicture(painter, *picture);
  }
  painter.restore();
}

}  // namespace workstation::gui::wiring
