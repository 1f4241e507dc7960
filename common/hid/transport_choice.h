#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/hid/transport.h"

namespace common::hid {

// The transport an `--adapter` option (or ORVIK_ADAPTER) names: "hid" the
// USB devices through hidapi, "sim" an in-process simulated adapter and
// "sim:N" N of them (made by `make_simulated` with the count, since only the
// programs know which ones they want), "tcp:HOST:PORT" a remote or simulated
// adapter over TCP. nullptr with `error` set for anything else.
inline constexpr int kMaxSimulatedDevices = 64;
[[nodiscard]] std::unique_ptr<Transport> OpenTransport(
    std::string_view choice, const std::function<std::unique_ptr<Transport>(int count)>& make_simulated,
    std::string& error);

}  // namespace common::hid
