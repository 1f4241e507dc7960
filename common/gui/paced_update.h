#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace common::gui {

// Runs `show` at most once per interval, the first time one interval after
// it was asked for. Link answers arrive about once a millisecond; a widget
// that repainted on each would take the window's thread, which also runs the
// operation's chain, away from the link.
class PacedUpdate final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kInterval{30};

  explicit PacedUpdate(std::function<void()> show, QObject* parent = nullptr);

  void Request();
  // Runs a requested update now.
  void Flush();

 private:
  std::function<void()> show_;
  QTimer timer_;
};

}  // namespace common::gui
