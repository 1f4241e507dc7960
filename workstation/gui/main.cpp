// orvik: the workstation's window.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <string_view>

#include "common/gui/single_instance.h"
#include "workstation/gui/main_window.h"
#include "workstation/gui/window_options.h"

namespace {

bool AsksForHelp(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-h" || argument == "--help" || argument == "-?") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string message;
  bool help = false;
  if (AsksForHelp(argc, argv)) {
    // Help needs no display: it is answered before anything looks for one.
    QCoreApplication reading(argc, argv);
    (void)workstation::gui::ParseWindowOptions(QCoreApplication::arguments(), message, help);
    std::fprintf(help ? stdout : stderr, "%s\n", message.c_str());
    return help ? 0 : 2;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("orvik"));

  const auto options = workstation::gui::ParseWindowOptions(QApplication::arguments(), message, help);
  if (!options) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 2;
  }

  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) runtime = QDir::tempPath();
  common::gui::SingleInstance instance(common::gui::InstanceKey(QStringLiteral("orvik")), runtime);
  if (!instance.Claim()) return 0;  // the running window came to the front

  auto window = workstation::gui::MainWindow::Open(*options, message);
  if (!window) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 2;
  }
  QObject::connect(&instance, &common::gui::SingleInstance::activationRequested, window.get(), [&window] {
    window->showNormal();
    window->raise();
    window->activateWindow();
  });
  window->show();
  return QApplication::exec();
}
