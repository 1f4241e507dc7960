/*
 * Prepares a window program before its application object exists. It turns the command line into
 * QStrings, on Windows sends unset standard output and errors to the starting console, and puts
 * the program's name into the parser's help text.
 */
#include "common/gui/early_options.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>

#include "common/terminal/program_main.h"
#endif

namespace common::gui {

QStringList ProgramArguments([[maybe_unused]] int argc, [[maybe_unused]] char* argv[]) {
  QStringList arguments;
#ifdef _WIN32
  // argv holds the names in the ANSI code page; the wide command line holds them whole.
  for (const std::string& argument : terminal::Utf8Arguments(GetCommandLineW())) {
    arguments.push_back(QString::fromStdString(argument));
  }
#else
  for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
#endif
  return arguments;
}

void UseParentConsole() {
#ifdef _WIN32
  const auto nowhere = [](DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
  };
  const bool no_output = nowhere(STD_OUTPUT_HANDLE);
  const bool no_errors = nowhere(STD_ERROR_HANDLE);
  // Only when output or errors go nowhere; a stream already sent to a file or a pipe is left as it
  // is.
  if (!no_output && !no_errors) return;
  // This fails when the parent process has no console, and then nothing is reopened.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (no_output) std::freopen("CONOUT$", "w", stdout);
  if (no_errors) std::freopen("CONOUT$", "w", stderr);
#endif
}

QString HelpText(const QCommandLineParser& parser, const QString& program) {
  return parser.helpText().replace(QStringLiteral("<executable_name>"), program);
}

}  // namespace common::gui
