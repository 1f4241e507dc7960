#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common::hid {

// Where a report server listens, or where a TCP transport connects.
struct TcpAddress {
  std::string host;  // a name, an IPv4 address or an IPv6 address (without brackets)
  std::uint16_t port = 0;

  friend bool operator==(const TcpAddress&, const TcpAddress&) = default;
};

// The device path of an adapter reached over TCP starts with this.
inline constexpr std::string_view kTcpPathPrefix = "tcp:";

// "HOST:PORT", an IPv6 host in brackets ("[::1]:5000"). Port 0 is allowed: a
// server then listens on a port the system picks. nullopt with `error` set
// for anything else.
[[nodiscard]] std::optional<TcpAddress> ParseHostPort(std::string_view text, std::string& error);

// "tcp:HOST:PORT", the path a TCP transport is created from; the port must
// not be 0.
[[nodiscard]] std::optional<TcpAddress> ParseTcpPath(std::string_view text, std::string& error);

// The inverses of the two parsers.
[[nodiscard]] std::string FormatHostPort(const TcpAddress& address);
[[nodiscard]] std::string TcpPath(const TcpAddress& address);

}  // namespace common::hid
