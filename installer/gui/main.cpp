// parcelor: the installer's window.
#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "common/gui/early_options.h"
#include "installer/gui/parcelor_window.h"

int main(int argc, char* argv[]) {
  common::gui::UseParentConsole();
  const QStringList arguments = common::gui::ProgramArguments(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Parcelor: installs the adapter's debug driver into Keil C51 (packs its package for power users)"));
  const QCommandLineOption help = parser.addHelpOption();
  // Any positional argument is refused as well. Usage errors exit with 2 before any window exists.
  if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
    const QString error = parser.errorText().isEmpty() ? QStringLiteral("unexpected argument") : parser.errorText();
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 2;
  }
  if (parser.isSet(help)) {
    const QString text = common::gui::HelpText(parser, QStringLiteral("parcelor"));
    std::fprintf(stdout, "%s", text.toLocal8Bit().constData());
    return 0;
  }

  // The application object is built only after parsing, so help and argument errors are printed
  // without opening a window.
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("parcelor"));
  // The window's members are destroyed when main returns, after the event loop ends. Its
  // destructor joins any operation still running.
  installer::gui::ParcelorWindow window(installer::gui::WindowFiles::ForThisProgram());
  window.show();
  return QApplication::exec();
}
