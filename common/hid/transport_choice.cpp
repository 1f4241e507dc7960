/*
 * Turns an adapter choice into a Transport by testing fixed forms in order: exact "hid", exact
 * "sim", "sim:N", then the TCP prefix. Anything else yields nullptr with a message in `error`.
 * Simulated transports come from the caller's factory, which receives the device count.
 */
#include "common/hid/transport_choice.h"

#include <charconv>
#include <optional>
#include <string>

#include "common/hid/hidapi/hidapi_transport.h"
#include "common/hid/tcp/tcp_address.h"
#include "common/hid/tcp/tcp_transport.h"

namespace common::hid {

namespace {

constexpr std::string_view kSimulatedPrefix = "sim:";

// The N of "sim:N", 1 to kMaxSimulatedDevices; nullopt for other text.
std::optional<int> SimulatedCount(std::string_view choice) {
  if (!choice.starts_with(kSimulatedPrefix)) return std::nullopt;
  const std::string_view digits = choice.substr(kSimulatedPrefix.size());
  int count = 0;
  const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // Rejects a failed parse, trailing characters and counts outside 1 to kMaxSimulatedDevices:
  // "sim:3" gives 3, while "sim:3x", "sim:0" and "sim:" give nullopt.
  if (status != std::errc() || end != digits.data() + digits.size() || count < 1 || count > kMaxSimulatedDevices) {
    return std::nullopt;
  }
  return count;
}

}  // namespace

std::unique_ptr<Transport> OpenTransport(std::string_view choice,
                                         const std::function<std::unique_ptr<Transport>(int count)>& make_simulated,
                                         std::string& error) {
  if (choice == "hid") return std::make_unique<HidapiTransport>();
  if (choice == "sim") return make_simulated(1);
  // An out-of-range "sim:N" falls through to the generic message below.
  if (const auto count = SimulatedCount(choice)) return make_simulated(*count);
  if (choice.starts_with(kTcpPathPrefix)) {
    const auto address = ParseTcpPath(choice, error);
    // A TCP choice never reaches the generic message; on a failed parse nullptr returns with
    // `error` as ParseTcpPath left it.
    return address ? std::make_unique<TcpTransport>(*address) : nullptr;
  }
  error = "unknown adapter '" + std::string(choice) + "' (hid, sim, sim:N with N from 1 to " +
          std::to_string(kMaxSimulatedDevices) + ", or tcp:HOST:PORT)";
  return nullptr;
}

}  // namespace common::hid
