#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/hid/transport.h"

namespace common::hid {

// The transport an `--adapter` option (or ORVIK_ADAPTER) names: "hid" the
// first USB device through hidapi, "sim" an in-process simulated adapter
// (made by `make_simulated`, since only the programs know which one they
// want), "tcp:HOST:PORT" a remote or simulated adapter over TCP. nullptr
// with `error` set for anything else.
[[nodiscard]] std::unique_ptr<Transport> OpenTransport(
    std::string_view choice, const std::function<std::unique_ptr<Transport>()>& make_simulated, std::string& error);

}  // namespace common::hid
