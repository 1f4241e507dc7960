#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace updater::gui {

struct WindowOptions {
  std::string adapter = "hid";  // hid, sim or tcp:HOST:PORT
};

// flashgate's options, as flashgate-cli has them: --adapter hid|sim|tcp:HOST:PORT
// (else the ORVIK_ADAPTER environment variable, else hid). nullopt with
// `message` set when the arguments are wrong or --help was asked for (`help`
// tells which).
[[nodiscard]] std::optional<WindowOptions> ParseWindowOptions(const QStringList& arguments, std::string& message,
                                                              bool& help);

}  // namespace updater::gui
