#include "updater/link/boot_link.h"

#include <algorithm>

#include "common/wire/bootloader_wire.h"

namespace updater::link {

using enum common::wire::BootCommand;
using common::wire::kBootloaderProductId;
using common::wire::kBootloaderVendorId;
using common::wire::kBootloaderVersion;

BootLink::BootLink(common::hid::Transport& transport, UpdateEventSink& sink)
    : transport_(transport),
      sink_(sink),
      link_(transport, {kBootloaderVendorId, kBootloaderProductId, kBootloaderVersion},
            [this](const common::hid::Report& answer) { Dispatch(answer); }) {}

// The claim comes before the open: opening a device another program drives
// would already take its answers away.
bool BootLink::Discover() {
  Close();
  busy_ = false;
  const auto devices = transport_.Enumerate();
  const auto found = std::find_if(devices.begin(), devices.end(), [](const common::hid::DeviceInfo& info) {
    return info.vendor_id == kBootloaderVendorId && info.product_id == kBootloaderProductId &&
           info.version == kBootloaderVersion;
  });
  if (found == devices.end()) return false;
  claim_ = transport_.Claim(found->path);
  if (!claim_) {
    busy_ = true;
    return false;
  }
  // The device list may have changed in between: only the claimed one will do.
  if (link_.Discover() && link_.device_path() == found->path) return true;
  Close();
  return false;
}

void BootLink::Close() {
  link_.Close();
  claim_.reset();
}

void BootLink::Dispatch(const common::hid::Report& answer) {
  switch (answer[1]) {
    case BOOT_CONNECT:
      sink_.PostUpdateStatus({US_CONNECTED, 0});
      break;
    case BOOT_ERASE:
      sink_.PostUpdateStatus({US_ERASED, answer[2]});
      responses_.Put(answer);
      break;
    case BOOT_WRITE_ECHO:
    case BOOT_FINISH:
      responses_.Put(answer);
      break;
    default:
      break;
  }
}

}  // namespace updater::link
