#pragma once

#include <atomic>

#include "common/text/language.h"

namespace workstation::shell {

// The workstation's application-wide values. One object per running
// workstation, handed down by reference; atomic because the link's reader
// thread reads them while the user changes them.
struct WorkstationState {
  std::atomic<int> IC_type{0};
  std::atomic<common::text::Language> language{common::text::Language::kChinese};
};

}  // namespace workstation::shell
