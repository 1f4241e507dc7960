/*
 * Paints the graph inside the widget's frame. The painter is moved to the contents rectangle so
 * that PaintCurveGraph draws from its origin, then it is reset so that drawFrame draws the border
 * around the graph.
 */
#include "workstation/gui/debugger/curve_graph_widget.h"

#include <QPainter>

#include "workstation/gui/debugger/curve_graph_painter.h"

namespace workstation::gui::debugger {

CurveGraphWidget::CurveGraphWidget(::workstation::debugger::CurveGraph& graph, QWidget* parent)
    : QFrame(parent), graph_(graph) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  // PaintCurveGraph fills the whole contents area, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(QString::fromStdString(graph.title()));
}

void CurveGraphWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect client = contentsRect();
  painter.translate(client.topLeft());
  PaintCurveGraph(painter, graph_, client.size());
  painter.resetTransform();
  drawFrame(&painter);
}

}  // namespace workstation::gui::debugger
