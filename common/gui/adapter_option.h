#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <optional>
#include <string>

namespace common::gui {

// --adapter as every window and its command line take it: hid (the
// default), sim or tcp:HOST:PORT.
[[nodiscard]] QCommandLineOption AdapterOption();

// The adapter the user named with the option, else in $ORVIK_ADAPTER;
// nothing when neither names one.
[[nodiscard]] std::optional<std::string> ChosenAdapter(const QCommandLineParser& parser,
                                                       const QCommandLineOption& option);

}  // namespace common::gui
