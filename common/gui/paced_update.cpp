/*
 * The first Request starts a single-shot 30 ms timer and later requests leave it running, so a
 * burst of requests gives one call of show_. Flush makes a waiting call at once.
 */
#include "common/gui/paced_update.h"

namespace common::gui {

PacedUpdate::PacedUpdate(std::function<void()> show, QObject* parent) : QObject(parent), show_(std::move(show)) {
  timer_.setSingleShot(true);
  timer_.setInterval(kInterval);
  connect(&timer_, &QTimer::timeout, this, [this] { show_(); });
}

void PacedUpdate::Request() {
  if (!timer_.isActive()) timer_.start();
}

void PacedUpdate::Flush() {
  if (!timer_.isActive()) return;
  timer_.stop();
  show_();
}

}  // namespace common::gui
