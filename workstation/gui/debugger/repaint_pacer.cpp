#include "workstation/gui/debugger/repaint_pacer.h"

#include <algorithm>

namespace workstation::gui::debugger {

RepaintPacer::RepaintPacer(std::function<void()> render, QObject* parent)
    : QObject(parent), render_(std::move(render)) {
  timer_.setSingleShot(true);
  // A coarse timer may fire a little early, which would exceed the rate.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Render(); });
}

void RepaintPacer::Request() {
  if (timer_.isActive()) return;
  const qint64 since = since_render_.isValid() ? since_render_.elapsed() : kPeriod.count();
  timer_.start(static_cast<int>(std::max<qint64>(0, kPeriod.count() - since)));
}

void RepaintPacer::Render() {
  since_render_.start();
  render_();
}

}  // namespace workstation::gui::debugger
