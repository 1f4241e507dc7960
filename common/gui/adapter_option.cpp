/*
 * Defines the --adapter option and resolves the adapter choice: the option wins when set, then the
 * ORVIK_ADAPTER variable when set, else no value.
 */
#include "common/gui/adapter_option.h"

namespace common::gui {

QCommandLineOption AdapterOption() {
  return QCommandLineOption({QStringLiteral("adapter")},
                            QStringLiteral("hid (default), sim or tcp:HOST:PORT; else $ORVIK_ADAPTER"),
                            QStringLiteral("ADAPTER"));
}

std::optional<std::string> ChosenAdapter(const QCommandLineParser& parser, const QCommandLineOption& option) {
  // toStdString converts the value to UTF-8.
  if (parser.isSet(option)) return parser.value(option).toStdString();
  if (qEnvironmentVariableIsSet("ORVIK_ADAPTER")) return qEnvironmentVariable("ORVIK_ADAPTER").toStdString();
  return std::nullopt;
}

}  // namespace common::gui
