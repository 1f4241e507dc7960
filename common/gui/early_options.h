#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace common::gui {

// A window's command-line words, read before its application exists, so that
// --help and a wrong option answer without a display.
[[nodiscard]] QStringList ProgramArguments(int argc, char* argv[]);

// On Windows a window program has no console: started from one, it writes
// its help and errors there (unless they already go to a file or a pipe).
// Elsewhere nothing to do.
void UseParentConsole();

// The parser's help under the program's name: without an application the
// parser knows none (and the man page is made from this text).
[[nodiscard]] QString HelpText(const QCommandLineParser& parser, const QString& program);

}  // namespace common::gui
