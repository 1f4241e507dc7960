// parcelor: the installer's window.
#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "installer/gui/parcelor_window.h"

int main(int argc, char* argv[]) {
  // The options are read before the application opens its display, so --help works without one.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Parcelor: installs the adapter's debug driver into Keil C51 (packs its package for power users)"));
  const QCommandLineOption help = parser.addHelpOption();
  if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
    const QString error = parser.errorText().isEmpty() ? QStringLiteral("unexpected argument") : parser.errorText();
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 2;
  }
  if (parser.isSet(help)) {
    // Without an application yet the parser cannot know the program's name.
    const QString text = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("parcelor"));
    std::fprintf(stdout, "%s", text.toLocal8Bit().constData());
    return 0;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("parcelor"));
  installer::gui::ParcelorWindow window(installer::gui::WindowFiles::ForThisProgram());
  window.show();
  return QApplication::exec();
}
