#pragma once

#include <mutex>

namespace common::hid {

// hidapi keeps process-wide state: it is set up once per process (hid_init,
// undone by hid_exit at exit), and the calls that touch it (enumerating,
// opening, closing) must not run at the same time. Hold the returned lock
// around each of them.
[[nodiscard]] std::unique_lock<std::mutex> LockHidapi();

}  // namespace common::hid
