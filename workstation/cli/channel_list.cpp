/*
 * Turns a comma-separated list of channels and A-B ranges into a sorted list without repeats.
 * Marks are collected in a bitset as a fixed-size set, and the list is read back out of it.
 */
#include "workstation/cli/channel_list.h"

#include <bitset>
#include <charconv>

#include "common/wire/adapter_wire.h"

namespace workstation::cli {
namespace {

constexpr int kChannels = static_cast<int>(common::wire::kMaxChannels);

// The whole text must be a decimal number in range. Empty text, trailing characters ("3x") or a
// value of kChannels or more give nullopt.
std::optional<int> Channel(std::string_view text) {
  int channel = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), channel);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || channel < 0 || channel >= kChannels) {
    return std::nullopt;
  }
  return channel;
}

}  // namespace

std::optional<std::vector<int>> ParseChannelList(std::string_view text, std::string& error) {
  std::bitset<kChannels> chosen;
  // An empty item, as in "1,,2" or a trailing comma, fails, because Channel("") gives nullopt.
  for (std::string_view rest = text;;) {
    const auto comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const auto dash = item.find('-');
    const auto first = Channel(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : Channel(item.substr(dash + 1));
    // Without a dash, the item is a single channel. A reversed range such as "5-2" is refused, as
    // is anything after a second dash.
    if (!first || !last || *last < *first) {
      error = "'" + std::string(item) + "' is no channel (0-" + std::to_string(kChannels - 1) + ") or range A-B";
      return std::nullopt;
    }
    // The bitset drops overlaps: "0-3,2" marks 0 to 3 once.
    for (int channel = *first; channel <= *last; ++channel) chosen.set(static_cast<std::size_t>(channel));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  std::vector<int> channels;
  // Reading the bits in index order gives ascending channels, whatever order the input used.
  for (int channel = 0; channel < kChannels; ++channel) {
    if (chosen.test(static_cast<std::size_t>(channel))) channels.push_back(channel);
  }
  return channels;
}

}  // namespace workstation::cli
