#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace workstation::gui::debugger {

// Coalesces requests into at most one call of `render` per screen refresh
// (60 a second): the adapter may stream a thousand frames a second, and
// redrawing for each would keep the window from anything else. A request
// made while idle renders at once; later ones wait for the refresh period.
class RepaintPacer final : public QObject {
 public:
  static constexpr std::chrono::milliseconds kPeriod{17};  // a 60 Hz refresh, rounded up

  RepaintPacer(std::function<void()> render, QObject* parent);

  void Request();
  // A render waits for its turn.
  [[nodiscard]] bool pending() const { return timer_.isActive(); }

 private:
  void Render();

  std::function<void()> render_;
  QTimer timer_;
  QElapsedTimer since_render_;
};

}  // namespace workstation::gui::debugger
