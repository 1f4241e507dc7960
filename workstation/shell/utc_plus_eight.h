#pragma once

#include <chrono>
#include <ctime>

namespace workstation::shell {

// The calendar time the workstation stamps its file names with: the system's
// UTC time plus eight hours, whatever the computer's own time zone.
[[nodiscard]] inline std::tm UtcPlusEight(std::chrono::system_clock::time_point now) {
  const std::time_t shifted = std::chrono::system_clock::to_time_t(now + std::chrono::hours(8));
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &shifted);
#else
  gmtime_r(&shifted, &parts);
#endif
  return parts;
}

}  // namespace workstation::shell
