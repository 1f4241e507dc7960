// flashgate: the adapter firmware updater's window.
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "updater/gui/flashgate_window.h"
#include "updater/gui/window_options.h"

int main(int argc, char* argv[]) {
  // The options are read before the application opens its display, so --help works without one.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
  std::string message;
  bool help = false;
  const auto options = updater::gui::ParseWindowOptions(arguments, message, help);
  if (!options) {
    std::fprintf(help ? stdout : stderr, "%s\n", message.c_str());
    return help ? 0 : 2;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("flashgate"));
  auto window = updater::gui::FlashgateWindow::Open(*options, message);
  if (!window) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 2;
  }
  window->show();
  return QApplication::exec();
}
