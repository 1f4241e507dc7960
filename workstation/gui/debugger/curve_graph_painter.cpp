#include "workstation/gui/debugger/curve_graph_painter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "workstation/debugger/plot_geometry.h"

namespace workstation::gui::debugger {
namespace {

namespace core = ::workstation::debugger;

const QColor kGround(0, 0, 0);
const QColor kFrame(128, 128, 128);
const QColor kGrid(32, 64, 32);
const QColor kAxis(0, 255, 255);

constexpr int kGridStep = 10;
constexpr int kAxisGap = 4;       // between the axis and the plot
constexpr int kLongTick = 6;      // at the bottom line and the top of the grid
constexpr int kShortTick = 3;     // at every other grid line
constexpr int kLabelGap = 10;     // labels end this far left of the plot
constexpr int kLabelHeight = 12;  // the box a label is centred in
constexpr int kTitleHeight = 14;  // the strip along the bottom

QColor Colour(core::Rgb rgb) { return {rgb.red, rgb.green, rgb.blue}; }

// A one-pixel line; every line of the graph is drawn with both ends.
void Line(QPainter& painter, const QColor& colour, int x1, int y1, int x2, int y2) {
  painter.setPen(QPen(colour, 1));
  painter.drawLine(x1, y1, x2, y2);
}

// The axis labels' and the title's font: Times New Roman (or the serif the
// system has in its place), 10 pixels, thin.
QFont GraphFont() {
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(10);
  font.setWeight(QFont::Thin);
  return font;
}

// A polyline per shown channel, in channel order, so that a higher
// channel's curve covers a lower one's.
void DrawCurves(QPainter& painter, const core::CurveGraph& graph, const core::PlotGeometry& plot) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPolygon polyline;
  for (int channel = 0; channel < core::CurveGraph::kChannels; ++channel) {
    if (!graph.shown(channel)) continue;
    const std::vector<core::Point> points = graph.Curve(channel, plot);
    polyline.resize(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) polyline[static_cast<int>(i)] = QPoint(points[i].x, points[i].y);
    painter.setPen(QPen(Colour(graph.colour(channel)), 1));
    painter.drawPolyline(polyline);
  }
}

}  // namespace

void PaintCurveGraph(QPainter& painter, core::CurveGraph& graph, QSize size) {
  const core::ClientRect client{0, 0, size.width(), size.height()};
  const core::PlotGeometry plot = core::MeasurePlot(client);
  graph.SetPointCount(plot.point_count);
  const int left = client.left + core::kLeftMargin;
  const int top = client.top + core::kTopMargin;
  const int right = client.right - core::kRightMargin;
  const int bottom = client.bottom - core::kBottomMargin;

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(QRect(QPoint(0, 0), size), kGround);

  painter.setPen(QPen(kFrame, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(left, top, right - left, bottom - top));

  const int rows = plot.height / kGridStep;
  for (int k = 1; k <= rows; ++k) Line(painter, kGrid, left, bottom - kGridStep * k, right, bottom - kGridStep * k);
  for (int k = 1; k <= plot.width / kGridStep; ++k) {
    Line(painter, kGrid, left + kGridStep * k, top, left + kGridStep * k, bottom);
  }

  const int axis = left - kAxisGap;
  Line(painter, kAxis, axis, bottom, axis, client.top);
  Line(painter, kAxis, axis, bottom, axis - kLongTick, bottom);
  for (int k = 1; k < rows; ++k)
    Line(painter, kAxis, axis, bottom - kGridStep * k, axis - kShortTick, bottom - kGridStep * k);
  Line(painter, kAxis, axis, bottom - kGridStep * rows, axis - kLongTick, bottom - kGridStep * rows);

  painter.setFont(GraphFont());
  painter.setPen(kAxis);
  for (const core::AxisLabel& label : core::AxisLabels(graph.y_max(), graph.y_min(), client)) {
    painter.drawText(QRect(0, label.centre_y - kLabelHeight / 2, core::kLeftMargin - kLabelGap, kLabelHeight),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(label.value));
  }
  painter.drawText(QRect(client.left, client.bottom - kTitleHeight, size.width(), kTitleHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(graph.title()));

  if (painter.device()->devicePixelRatioF() > 1) {
    // Strokes wider than a device pixel are several times slower to
    // rasterise than hairlines, and 32 curves are drawn up to 60 times a
    // second: the curves are drawn one pixel wide at the plot's logical size
    // and enlarged pixel for pixel, which is what a one-pixel pen scaled up
    // covers.
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter layer_painter(&layer);
    DrawCurves(layer_painter, graph, plot);
    layer_painter.end();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), size), layer);
  } else {
    DrawCurves(painter, graph, plot);
  }
  painter.restore();
}

}  // namespace workstation::gui::debugger
