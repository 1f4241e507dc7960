/*
 * Converts between Windows FILETIMEs and Unix seconds and nanoseconds by shifting the epoch and
 * scaling to 100-nanosecond steps.
 */
#include "installer/core/file_times.h"

namespace installer::core {
namespace {

constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr std::int64_t kStepsPerSecond = 10000000;

}  // namespace

std::uint64_t FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds) {
  const std::int64_t since_1601 = seconds + kSecondsFrom1601To1970;
  // Times earlier than the FILETIME epoch become 0, the "not known" value.
  if (since_1601 < 0) return 0;
  // Unix second 0 gives 11644473600 × 10^7 steps. Adding 150 ns adds 1 step, since any remainder
  // below 100 ns is dropped.
  return static_cast<std::uint64_t>(since_1601) * kStepsPerSecond + nanoseconds / 100;
}

std::int64_t UnixSecondsOf(std::uint64_t file_time) {
  return static_cast<std::int64_t>(file_time / kStepsPerSecond) - kSecondsFrom1601To1970;
}

std::uint32_t UnixNanosecondsOf(std::uint64_t file_time) {
  return static_cast<std::uint32_t>(file_time % kStepsPerSecond) * 100;
}

}  // namespace installer::core
