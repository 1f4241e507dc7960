#pragma once

#include <chrono>

namespace workstation::link {

// Time limits of the transfers; tests shorten them.
struct LinkTimings {
  std::chrono::milliseconds answer_wait{1000};  // per report of a transfer
  int flash_attempts = 5;                       // flash transfers restart from the header this often
};

}  // namespace workstation::link
