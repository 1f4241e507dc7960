#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workstation::cli {

// "0-3,7": channels and ranges of channels (0-31), comma-separated; the
// channels in ascending order, each once. nullopt with `error` set for
// anything else.
[[nodiscard]] std::optional<std::vector<int>> ParseChannelList(std::string_view text, std::string& error);

}  // namespace workstation::cli
