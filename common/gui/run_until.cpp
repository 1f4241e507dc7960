/*
 * Spins a local event loop and checks `done` every 5 ms until it holds (exit code 0) or the cap
 * timer exits the loop with 1.
 */
#include "common/gui/run_until.h"

#include <QEventLoop>
#include <QTimer>

namespace common::gui {
namespace {

constexpr std::chrono::milliseconds kCheckEvery{5};

}  // namespace

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds cap) {
  if (done()) return true;
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  check.start(kCheckEvery);
  QTimer::singleShot(cap, &loop, [&] { loop.exit(1); });
  return loop.exec() == 0;
}

}  // namespace common::gui
