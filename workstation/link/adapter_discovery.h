#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/hid/transport.h"

namespace workstation::link {

// The adapter and its bootloader share the vendor and product ids; the
// version number tells them apart.
enum class DeviceKind { kAdapter, kBootloader, kOther };
[[nodiscard]] std::string_view KindName(DeviceKind kind);  // "adapter", "bootloader", "other"

struct FoundDevice {
  std::string path;
  std::uint16_t vendor_id;
  std::uint16_t product_id;
  std::uint16_t version;
  DeviceKind kind;
};

// Every device with the adapter's ids that `transport` reaches now, in its order.
[[nodiscard]] std::vector<FoundDevice> FindAdapters(common::hid::Transport& transport);

}  // namespace workstation::link
