#pragma once

#include <functional>
#include <memory>

#include "common/hid/transport.h"

namespace common::hid {

// Arrivals and removals of hidraw devices as udev announces them, named by
// their device node (/dev/hidrawN), which is the path hidapi gives them.
// nullptr when no udev daemon runs: the monitor would then stay silent.
[[nodiscard]] std::unique_ptr<DeviceWatch> WatchHidraw(std::function<void(const DeviceEvent&)> callback);

}  // namespace common::hid
