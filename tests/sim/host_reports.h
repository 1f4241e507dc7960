#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "common/hid/report.h"

namespace sim {

// A command as the host sends it: the code in byte 1, its parameters from
// byte 2 on, every other byte 0.
inline common::hid::Report HostReport(std::uint8_t code, std::initializer_list<std::uint8_t> parameters = {}) {
  common::hid::Report report{};
  report[1] = code;
  std::copy(parameters.begin(), parameters.end(), report.begin() + 2);
  return report;
}

// A data report of a write transfer: no command code, the piece from byte 1,
// filled up with 0xFF.
inline common::hid::Report DataReport(std::span<const std::uint8_t> piece) {
  common::hid::Report report = common::hid::ErasedReport();
  report[0] = 0;
  std::copy(piece.begin(), piece.end(), report.begin() + 1);
  return report;
}

inline std::uint8_t High(std::size_t value) { return static_cast<std::uint8_t>(value >> 8); }
inline std::uint8_t Low(std::size_t value) { return static_cast<std::uint8_t>(value); }

}  // namespace sim
