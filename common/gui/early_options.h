#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace common::gui {

// A window's command-line words, read before its application exists, so that
// --help and a wrong option answer without a display.
[[nodiscard]] QStringList ProgramArguments(int argc, char* argv[]);

// The parser's help under the program's name: without an application the
// parser knows none (and the man page is made from this text).
[[nodiscard]] QString HelpText(const QCommandLineParser& parser, const QString& program);

}  // namespace common::gui
