/*
 * Lists the transport's devices that carry the adapter's vendor and product ids, and classes each
 * one by its version number.
 */
#include "workstation/link/adapter_discovery.h"

#include "common/wire/adapter_wire.h"
#include "common/wire/bootloader_wire.h"

namespace workstation::link {

std::string_view KindName(DeviceKind kind) {
  constexpr std::string_view kNames[] = {"adapter", "bootloader", "other"};
  // Indexed by the enum's value, so this order must follow kAdapter, kBootloader, kOther:
  // kBootloader is 1 and gives "bootloader".
  return kNames[static_cast<int>(kind)];
}

std::vector<FoundDevice> FindAdapters(common::hid::Transport& transport) {
  std::vector<FoundDevice> found;
  for (const auto& device : transport.Enumerate()) {
    if (device.vendor_id != common::wire::kAdapterVendorId || device.product_id != common::wire::kAdapterProductId) {
      continue;
    }
    // A version that matches neither the adapter's nor the bootloader's gives kOther, and the
    // device is still listed.
    const DeviceKind kind = device.version == common::wire::kAdapterVersion      ? DeviceKind::kAdapter
                            : device.version == common::wire::kBootloaderVersion ? DeviceKind::kBootloader
                                                                                 : DeviceKind::kOther;
    found.push_back({device.path, device.vendor_id, device.product_id, device.version, kind});
  }
  return found;
}

}  // namespace workstation::link
