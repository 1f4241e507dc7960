#pragma once

// The statuses the firmware update raises to its window; the updater's own
// event codes, never sent over the wire.
namespace updater::link {

// Status codes of the update window.
enum UpdateStatusCode : int {
  US_CONNECTED = 0,
  US_TIMEOUT = 1,
  US_ERASED = 2,
  US_START = 3,
  US_PROGRESS = 4,
  US_FAILED = 5,
  US_DONE = 6,
};

}  // namespace updater::link
