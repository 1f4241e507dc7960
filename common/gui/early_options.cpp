#include "common/gui/early_options.h"

namespace common::gui {

QStringList ProgramArguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

QString HelpText(const QCommandLineParser& parser, const QString& program) {
  return parser.helpText().replace(QStringLiteral("<executable_name>"), program);
}

}  // namespace common::gui
