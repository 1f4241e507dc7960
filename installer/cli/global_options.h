#pragma once

#include <filesystem>
#include <optional>

namespace installer::cli {

// Options every command understands, before or after the command name.
struct GlobalOptions {
  bool json = false;
  std::optional<std::filesystem::path> profile;  // else parcelor-cli.ini beside the executable
};

}  // namespace installer::cli
