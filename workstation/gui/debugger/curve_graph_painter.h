#pragma once

#include <QSize>

#include "workstation/debugger/curve_graph.h"

class QPainter;

namespace workstation::gui::debugger {

// Paints `graph` into a client area of `size` logical pixels at the
// painter's origin: black ground, grey frame, dark green grid, cyan axis with
// its ticks and labels, the title, and a polyline per shown channel in
// channel order, every point where the graph's geometry puts it. Sets the
// graph's point count from the plot's width, as each paint does.
void PaintCurveGraph(QPainter& painter, ::workstation::debugger::CurveGraph& graph, QSize size);

}  // namespace workstation::gui::debugger
