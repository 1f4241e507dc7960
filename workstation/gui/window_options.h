#pragma once

#include <QStringList>
#include <optional>
#include <string>

#include "workstation/session/session_options.h"

namespace workstation::gui {

// The window's options, as orvik-cli has them: --adapter hid|sim|tcp:HOST:PORT
// (else the ORVIK_ADAPTER environment variable, else hid), --chip N|LABEL
// (else the chip the workstation last closed with) and --settings DIR (the
// folder of Parameters.ini). nullopt with `message` set when the arguments
// are wrong or --help was asked for (`help` tells which).
[[nodiscard]] std::optional<session::SessionOptions> ParseWindowOptions(const QStringList& arguments,
                                                                        std::string& message, bool& help);

}  // namespace workstation::gui
