#pragma once

#include <chrono>

namespace updater::core {

// How long an update waits for each answer of the bootloader; tests shorten them.
struct UpdateTimings {
  std::chrono::milliseconds erase_wait{2000};
  std::chrono::milliseconds answer_wait{1000};  // each write, and the finish
};

}  // namespace updater::core
