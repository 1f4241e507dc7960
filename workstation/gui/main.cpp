// orvik: the workstation's window.
#include <QApplication>
#include <cstdio>

#include "common/gui/early_options.h"
#include "common/gui/single_instance.h"
#include "workstation/gui/main_window.h"
#include "workstation/gui/window_options.h"

int main(int argc, char* argv[]) {
  common::gui::UseParentConsole();
  std::string message;
  bool help = false;
  // When no options come back, `message` holds the help text if `help` is set and the error
  // otherwise.
  const auto options = workstation::gui::ParseWindowOptions(common::gui::ProgramArguments(argc, argv), message, help);
  if (!options) {
    std::fprintf(help ? stdout : stderr, "%s\n", message.c_str());
    // Help goes to stdout and exits 0; a bad option goes to stderr and exits 2, before any Qt
    // object exists.
    return help ? 0 : 2;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("orvik"));

  // Keyed by the program name, so a second start finds the first instance and asks it to come
  // forward instead of opening another window.
  common::gui::SingleInstance instance(common::gui::InstanceKey(QStringLiteral("orvik")),
                                       common::gui::InstanceDirectory());
  if (!instance.Claim()) return 0;  // the running window came to the front

  auto window = workstation::gui::MainWindow::Open(*options, message);
  if (!window) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 2;
  }
  // A request from another start restores, raises and focuses this window.
  QObject::connect(&instance, &common::gui::SingleInstance::activationRequested, window.get(), [&window] {
    window->showNormal();
    window->raise();
    window->activateWindow();
  });
  window->show();
  return QApplication::exec();
}
