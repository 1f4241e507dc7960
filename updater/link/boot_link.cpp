#include "updater/link/boot_link.h"

#include "common/wire/bootloader_wire.h"

namespace updater::link {

using enum common::wire::BootCommand;
using common::wire::kBootloaderProductId;
using common::wire::kBootloaderVendorId;
using common::wire::kBootloaderVersion;

BootLink::BootLink(common::hid::Transport& transport, UpdateEventSink& sink)
    : sink_(sink),
      link_(transport, {kBootloaderVendorId, kBootloaderProductId, kBootloaderVersion},
            [this](const common::hid::Report& answer) { Dispatch(answer); }) {}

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
