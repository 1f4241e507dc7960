#pragma once

#include <QFrame>

#include "workstation/debugger/curve_graph.h"

namespace workstation::gui::debugger {

// One curve graph of the debug page: a bordered area that paints its model
// at whatever size and pixel ratio it has. Qt paints widgets into an
// off-screen buffer that reaches the screen in one piece, so a graph
// repainted for every frame does not flicker.
class CurveGraphWidget final : public QFrame {
 public:
  explicit CurveGraphWidget(::workstation::debugger::CurveGraph& graph, QWidget* parent = nullptr);

  [[nodiscard]] QSize sizeHint() const override { return {320, 260}; }
  [[nodiscard]] QSize minimumSizeHint() const override { return {160, 120}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ::workstation::debugger::CurveGraph& graph_;
};

}  // namespace workstation::gui::debugger
