/*
 * Parses flashgate's command line with QCommandLineParser; a parse error, --help or any positional
 * argument ends with nullopt and a message, and only the --help case sets help.
 */
#include "updater/gui/window_options.h"

#include <QCommandLineParser>
#include <utility>

#include "common/gui/adapter_option.h"
#include "common/gui/early_options.h"

namespace updater::gui {

std::optional<WindowOptions> ParseWindowOptions(const QStringList& arguments, std::string& message, bool& help) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Flashgate: replaces the adapter's firmware through its bootloader"));
  const QCommandLineOption help_option = parser.addHelpOption();
  const QCommandLineOption adapter = common::gui::AdapterOption();
  parser.addOption(adapter);
  // Cleared first so that no failure path leaves a stale true from the caller.
  help = false;
  if (!parser.parse(arguments)) {
    message = parser.errorText().toStdString();
    return std::nullopt;
  }
  if (parser.isSet(help_option)) {
    help = true;
    message = common::gui::HelpText(parser, QStringLiteral("flashgate")).toStdString();
    return std::nullopt;
  }
  if (!parser.positionalArguments().isEmpty()) {
    message = "unexpected argument: " + parser.positionalArguments().front().toStdString();
    return std::nullopt;
  }
  WindowOptions options;
  // When ChosenAdapter yields nothing, the adapter keeps the struct's default, hid.
  if (auto chosen = common::gui::ChosenAdapter(parser, adapter)) options.adapter = std::move(*chosen);
  return options;
}

}  // namespace updater::gui
