/*
 * Builds a QCommandLineParser with help, adapter, chip and settings options and turns the
 * arguments into SessionOptions. A parse error, --help and an unknown chip each return nullopt
 * with message set. help is true only in the --help case. Options left unset keep the defaults
 * from ChosenAdapter, SessionOptions and the shell's Parameters.ini path.
 */
#include "workstation/gui/window_options.h"

#include <QCommandLineParser>
#include <utility>

#include "common/gui/adapter_option.h"
#include "common/gui/early_options.h"
#include "workstation/shell/chip_catalogue.h"
#include "workstation/shell/init_parameters.h"

namespace workstation::gui {

std::optional<session::SessionOptions> ParseWindowOptions(const QStringList& arguments, std::string& message,
                                                          bool& help) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Orvik: the debug and programming workstation"));
  const QCommandLineOption help_option = parser.addHelpOption();
  const QCommandLineOption adapter = common::gui::AdapterOption();
  const QCommandLineOption chip({QStringLiteral("chip")}, QStringLiteral("IC_type or chip-list label"),
                                QStringLiteral("N|LABEL"));
  const QCommandLineOption settings({QStringLiteral("settings")}, QStringLiteral("folder of Parameters.ini"),
                                    QStringLiteral("DIR"));
  parser.addOptions({adapter, chip, settings});
  // Reset first, so every nullopt except the help one leaves it false.
  help = false;
  if (!parser.parse(arguments)) {
    message = parser.errorText().toStdString();
    return std::nullopt;
  }
  if (parser.isSet(help_option)) {
    help = true;
    message = common::gui::HelpText(parser, QStringLiteral("orvik")).toStdString();
    return std::nullopt;
  }
  session::SessionOptions options;
  // When ChosenAdapter yields nothing, options.adapter keeps its default.
  if (auto chosen = common::gui::ChosenAdapter(parser, adapter)) options.adapter = std::move(*chosen);
  // --settings DIR gives DIR/Parameters.ini, converted through UTF-16 so a non-ASCII folder name
  // keeps its characters.
  options.parameters = parser.isSet(settings)
                           ? std::filesystem::path(parser.value(settings).toStdU16String()) / "Parameters.ini"
                           : shell::ParametersIniPath();
  if (parser.isSet(chip)) {
    const shell::ChipEntry* entry = shell::FindChipByName(parser.value(chip).toStdString());
    if (entry == nullptr) {
      // The failure names the text exactly as given, so the user sees what did not match.
      message = "--chip: no chip '" + parser.value(chip).toStdString() + "' (see orvik-cli chips)";
      return std::nullopt;
    }
    options.chip = entry->IC_type;
  }
  return options;
}

}  // namespace workstation::gui
