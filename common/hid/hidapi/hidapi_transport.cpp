/*
 * Implements the hidapi transport. Enumeration goes through hid_enumerate under the process-wide
 * hidapi lock, and opening goes through HidapiDevice. Watching uses udev on Linux and falls back
 * to polling snapshots of the same enumeration. Permission diagnosis exists only on Linux, where
 * hidraw nodes can be checked; elsewhere it reports none.
 */
#include "common/hid/hidapi/hidapi_transport.h"

#include <hidapi.h>

#include <algorithm>

#include "common/hid/hidapi/hidapi_device.h"
#include "common/hid/hidapi/hidapi_library.h"
#include "common/hid/watch/polling_watch.h"

#ifdef __linux__
#include "common/hid/hidapi/hidraw_access.h"
#include "common/hid/watch/udev_watch.h"
#endif

namespace common::hid {
namespace {

std::vector<DeviceInfo> EnumerateHid() {
  std::vector<DeviceInfo> devices;
  const auto lock = LockHidapi();
  // Vendor and product 0 match every device. The entries' strings are copied into DeviceInfo
  // before the list is freed.
  hid_device_info* const list = hid_enumerate(0, 0);
  for (const hid_device_info* entry = list; entry != nullptr; entry = entry->next) {
    if (entry->path == nullptr) continue;
    // On some systems hidapi lists a device once per usage, under one path.
    const std::string path = entry->path;
    // A linear search keeps only the first entry per path, which preserves the system's order and
    // that entry's ids.
    if (std::any_of(devices.begin(), devices.end(), [&](const DeviceInfo& known) { return known.path == path; })) {
      continue;
    }
    devices.push_back({path, entry->vendor_id, entry->product_id, entry->release_number});
  }
  hid_free_enumeration(list);
  return devices;
}

}  // namespace

std::vector<DeviceInfo> HidapiTransport::Enumerate() { return EnumerateHid(); }

std::shared_ptr<Device> HidapiTransport::Open(const std::string& path) { return HidapiDevice::Open(path); }

std::unique_ptr<DeviceWatch> HidapiTransport::Watch(std::function<void(const DeviceEvent&)> callback) {
#ifdef __linux__
  // The callback is not moved here, so it is still there for the polling fallback when no hidraw
  // watch is returned.
  if (auto watch = WatchHidraw(callback)) return watch;
#endif
  // The first snapshot is taken now; EnumerateHid itself is handed over for the later snapshots
  // that are compared with it.
  return std::make_unique<PollingWatch>(EnumerateHid(), EnumerateHid, std::move(callback));
}

std::vector<std::string> HidapiTransport::UnopenableNodes(std::uint16_t vendor_id, std::uint16_t product_id) {
#ifdef __linux__
  return UnopenableHidrawNodes(vendor_id, product_id);
#else
  (void)vendor_id;
  (void)product_id;
  return {};
#endif
}

}  // namespace common::hid
