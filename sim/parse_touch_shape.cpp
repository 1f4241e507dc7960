/*
 * Parses one CH=VALUE option into a per-channel array, where CH is a channel index or "all", and
 * VALUE is checked against a caller-given maximum.
 */
#include <charconv>

#include "sim/sim_options.h"

namespace sim {
namespace {

std::optional<int> Number(std::string_view text, int max) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a leading minus, so "-3" parses but fails the range check; "+3" and
  // trailing text fail.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0 || value > max) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

bool ParseChannelValue(std::string_view text, int max, std::array<int, TouchShape::kChannels>& values,
                       std::string& error) {
  const auto equals = text.find('=');
  const std::string_view channel = text.substr(0, equals);
  // -1 stands for all channels: "all=5" fills every channel, and "4=100" sets only channel 4.
  const auto index = channel == "all" ? std::optional<int>(-1) : Number(channel, TouchShape::kChannels - 1);
  if (equals == std::string_view::npos || !index) {
    error = "expected CH=VALUE with CH a channel 0-31 or all, not '" + std::string(text) + "'";
    return false;
  }
  const auto value = Number(text.substr(equals + 1), max);
  if (!value) {
    error = "'" + std::string(text) + "': the value must be a whole number from 0 to " + std::to_string(max);
    return false;
  }
  if (*index < 0) {
    values.fill(*value);
  } else {
    values[static_cast<std::size_t>(*index)] = *value;
  }
  return true;
}

}  // namespace sim
