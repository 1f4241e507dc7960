/*
 * Parses and formats TCP endpoint texts. Parse splits the text into a host and a port: a bracketed
 * host ends at the first ']', otherwise the text is cut at the last ':'. ParseHostPort and
 * ParseTcpPath wrap Parse and put the input text in front of its reason. ParseTcpPath also strips
 * the "tcp:" prefix and refuses port 0. FormatHostPort brackets any host that contains ':', so its
 * output parses back to the same address.
 */
#include "common/hid/tcp/tcp_address.h"

#include <charconv>

namespace common::hid {
namespace {

std::optional<std::uint16_t> ParsePort(std::string_view digits) {
  // Five digits at most keeps the value far below unsigned overflow. The range check below then
  // rejects 65536 to 99999.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  unsigned value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The parse must use every character: "80x" stops before 'x' and is rejected. "65536" parses
  // fully but exceeds 0xFFFF.
  if (failure != std::errc() || end != digits.data() + digits.size() || value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// "HOST:PORT" or "[HOST]:PORT"; nullopt with `reason` set.
std::optional<TcpAddress> Parse(std::string_view text, std::string& reason) {
  std::string_view host;
  std::string_view port;
  if (text.starts_with('[')) {
    // Trace of "[::1]:5000": close is 4, so host is substr(1, 3) = "::1" and port is substr(6) =
    // "5000".
    const auto close = text.find(']');
    if (close == std::string_view::npos) {
      reason = "no ']' after the IPv6 address";
      return std::nullopt;
    }
    // close + 1 == size means the text ends at ']', as in "[::1]".
    if (close + 1 == text.size() || text[close + 1] != ':') {
      reason = "no ':PORT' after the IPv6 address";
      return std::nullopt;
    }
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
      reason = "no ':PORT'";
      return std::nullopt;
    }
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    // Splitting at the last ':' turns "::1:5000" into host "::1". That host is refused with a hint
    // to use brackets rather than being read as IPv6.
    if (host.find(':') != std::string_view::npos) {
      reason = "an IPv6 address goes in brackets, as in [::1]:5000";
      return std::nullopt;
    }
  }
  // Reached by ":80" and by "[]:80".
  if (host.empty()) {
    reason = "no host";
    return std::nullopt;
  }
  const auto number = ParsePort(port);
  if (!number) {
    reason = "bad port '" + std::string(port) + "'";
    return std::nullopt;
  }
  return TcpAddress{std::string(host), *number};
}

}  // namespace

std::optional<TcpAddress> ParseHostPort(std::string_view text, std::string& error) {
  std::string reason;
  auto address = Parse(text, reason);
  // `error` is written only on failure and is left untouched on success.
  if (!address) error = "bad address '" + std::string(text) + "': " + reason;
  return address;
}

std::optional<TcpAddress> ParseTcpPath(std::string_view text, std::string& error) {
  // This reason stands when the prefix is missing. Parse overwrites it only on its own failures.
  std::string reason = "expected tcp:HOST:PORT";
  auto address = text.starts_with(kTcpPathPrefix) ? Parse(text.substr(kTcpPathPrefix.size()), reason) : std::nullopt;
  if (address && address->port == 0) {
    reason = "port 0 cannot be connected to";
    address.reset();
  }
  if (!address) error = "bad adapter '" + std::string(text) + "': " + reason;
  return address;
}

std::string FormatHostPort(const TcpAddress& address) {
  // Any ':' in the host marks IPv6: {"::1", 5000} becomes "[::1]:5000".
  const bool ipv6 = address.host.find(':') != std::string::npos;
  return (ipv6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

std::string TcpPath(const TcpAddress& address) { return std::string(kTcpPathPrefix) + FormatHostPort(address); }

}  // namespace common::hid
