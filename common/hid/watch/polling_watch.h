#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "common/hid/transport.h"

namespace common::hid {

inline constexpr std::chrono::milliseconds kDefaultPollInterval{500};

// The events that turn the device list `before` into `after`: removals first,
// then arrivals, each in list order. A path whose identity changed (a device
// that left and another that took its place between two looks) is removed
// and arrives again.
[[nodiscard]] std::vector<DeviceEvent> DiffSnapshots(const std::vector<DeviceInfo>& before,
                                                     const std::vector<DeviceInfo>& after);

// A watcher for systems that announce nothing: it takes a snapshot of the
// present devices every `interval` and reports the differences. Devices in
// `initial` count as known, so only later changes are reported.
class PollingWatch final : public DeviceWatch {
 public:
  using Snapshot = std::function<std::vector<DeviceInfo>()>;

  PollingWatch(std::vector<DeviceInfo> initial, Snapshot snapshot, std::function<void(const DeviceEvent&)> callback,
               std::chrono::milliseconds interval = kDefaultPollInterval);
  // Returns as soon as a snapshot in progress is finished.
  ~PollingWatch() override;
  PollingWatch(const PollingWatch&) = delete;
  PollingWatch& operator=(const PollingWatch&) = delete;

 private:
  void Run(std::vector<DeviceInfo> known);

  const Snapshot snapshot_;
  const std::function<void(const DeviceEvent&)> callback_;
  const std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable stop_requested_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts after everything it uses exists
};

}  // namespace common::hid
