#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace common::hid {

// Every report in either direction: byte 0 the report id (always 0), bytes
// 1..64 the protocol.
inline constexpr std::size_t kReportSize = 65;
using Report = std::array<std::uint8_t, kReportSize>;

// A report with every byte 0xFF: what a closed link reads, and the filler of
// unused report bytes.
[[nodiscard]] inline Report ErasedReport() {
  Report report;
  report.fill(0xFF);
  return report;
}

struct DeviceInfo {
  std::string path;  // transport-specific, stable while the device is present
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
  std::uint16_t version = 0;  // the USB release number (bcdDevice)

  friend bool operator==(const DeviceInfo&, const DeviceInfo&) = default;
};

}  // namespace common::hid
