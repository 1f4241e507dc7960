// The window from process start to its first paint, with all sixteen chip
// pages built, on the offscreen platform against the simulated adapter. The
// process ends right after the paint, so timing the whole process (see
// gui_first_paint.sh) times the start. Each stage since main() is printed
// on stderr, to see what dominates.
#include <QApplication>
#include <QPaintEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/support/temp_dir.h"
#include "workstation/gui/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kMain = Clock::now();

void Stage(const char* name) {
  std::fprintf(stderr, "%-18s %7.1f ms\n", name,
               std::chrono::duration<double, std::milli>(Clock::now() - kMain).count());
}

// Ends the process once the window's first paint is done.
class FirstPaint final : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QMetaObject::invokeMethod(
          this,
          [] {
            Stage("first paint");
            std::fflush(stderr);
            std::_Exit(0);
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Stage("QApplication");
  test_support::TempDir dir;
  workstation::session::SessionOptions options;
  options.adapter = "sim";
  options.parameters = dir / "Parameters.ini";
  std::string error;
  auto window = workstation::gui::MainWindow::Open(options, error);
  if (!window) return 2;
  Stage("window built");
  FirstPaint watcher;
  window->installEventFilter(&watcher);
  window->resize(1280, 800);
  window->show();
  Stage("shown");
  return QApplication::exec();
}
