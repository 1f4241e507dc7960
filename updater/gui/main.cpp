// flashgate: the adapter firmware updater's window.
#include <QApplication>
#include <cstdio>

#include "common/gui/early_options.h"
#include "updater/gui/flashgate_window.h"
#include "updater/gui/window_options.h"

int main(int argc, char* argv[]) {
  common::gui::UseParentConsole();
  std::string message;
  bool help = false;
  // Options are parsed before QApplication exists, so --help and bad arguments print and exit
  // without opening a window: help goes to stdout with 0, errors to stderr with 2.
  const auto options = updater::gui::ParseWindowOptions(common::gui::ProgramArguments(argc, argv), message, help);
  if (!options) {
    std::fprintf(help ? stdout : stderr, "%s\n", message.c_str());
    return help ? 0 : 2;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("flashgate"));
  auto window = updater::gui::FlashgateWindow::Open(*options, message);
  // A null window means the adapter option named no transport, which also ends with 2.
  if (!window) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 2;
  }
  window->show();
  return QApplication::exec();
}
