#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/text/language.h"

namespace workstation::cli {

// Options every command understands, before or after the command name.
struct GlobalOptions {
  std::string adapter = "hid";      // hid, sim or tcp:HOST:PORT
  std::optional<std::string> chip;  // IC_type number or chip-list label
  common::text::Language language = common::text::Language::kChinese;
  bool json = false;
  std::optional<std::filesystem::path> settings;  // folder of Parameters.ini, else the settings directory
  int answer_wait_ms = 1000;  // per answer inside a transfer; three of them without any status end a command
};

}  // namespace workstation::cli
