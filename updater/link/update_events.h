#pragma once

#include "updater/link/update_status_codes.h"

namespace updater::link {

struct UpdateStatus {
  UpdateStatusCode code;
  int argument = 0;  // US_ERASED: the erase result byte
};

// How the bootloader link and the update reach the updater's window (or its
// command line, or a test).
class UpdateEventSink {
 public:
  virtual ~UpdateEventSink() = default;
  virtual void PostUpdateStatus(const UpdateStatus& status) = 0;
};

}  // namespace updater::link
