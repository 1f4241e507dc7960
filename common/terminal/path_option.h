#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>

#include "common/files/utf8_path.h"

namespace common::terminal {

// An option naming a file or folder. The command line's text is UTF-8 on
// every system (a Windows program's wide arguments arrive converted);
// CLI11's own conversion to a path would read it in the ANSI code page there.
inline CLI::Option* AddPathOption(CLI::App& app, const std::string& name, std::optional<std::filesystem::path>& path,
                                  const std::string& description) {
  return app.add_option_function<std::string>(
      name, [&path](const std::string& text) { path = files::PathFromUtf8(text); }, description);
}

}  // namespace common::terminal
