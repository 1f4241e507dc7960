#pragma once

#include <chrono>
#include <optional>
#include <variant>

#include "updater/core/firmware_updater.h"
#include "updater/core/update_queue.h"

namespace updater::core {

// Hands the next event waiting in `queue` to `updater` on this thread and
// returns it; nullopt when nothing arrived within `quiet`.
inline std::optional<UpdateQueue::Event> PumpUpdateEvent(UpdateQueue& queue, FirmwareUpdater& updater,
                                                         std::chrono::milliseconds quiet) {
  auto event = queue.Next(quiet);
  if (!event) return std::nullopt;
  if (const auto* status = std::get_if<link::UpdateStatus>(&*event)) {
    updater.HandleStatus(*status);
  } else {
    updater.DeviceChanged(std::get<common::hid::DeviceEvent>(*event));
  }
  return event;
}

}  // namespace updater::core
