/*
 * A background thread sleeps for the interval, takes a snapshot, diffs it against the previous one
 * and passes each difference to the callback on that thread. The destructor sets a flag under the
 * mutex and wakes the thread. Stopping therefore waits for at most one snapshot and its callbacks.
 */
#include "common/hid/watch/polling_watch.h"

#include <algorithm>

namespace common::hid {
namespace {

bool Contains(const std::vector<DeviceInfo>& devices, const DeviceInfo& device) {
  return std::find(devices.begin(), devices.end(), device) != devices.end();
}

}  // namespace

std::vector<DeviceEvent> DiffSnapshots(const std::vector<DeviceInfo>& before, const std::vector<DeviceInfo>& after) {
  std::vector<DeviceEvent> events;
  for (const DeviceInfo& device : before) {
    // Comparison is whole-DeviceInfo equality, so a path whose details changed is removed here and
    // arrives again below. Each lookup is a linear scan.
    if (!Contains(after, device)) events.push_back({DeviceEvent::Kind::kRemoval, device.path});
  }
  for (const DeviceInfo& device : after) {
    if (!Contains(before, device)) events.push_back({DeviceEvent::Kind::kArrival, device.path});
  }
  return events;
}

PollingWatch::PollingWatch(std::vector<DeviceInfo> initial, Snapshot snapshot,
                           std::function<void(const DeviceEvent&)> callback, std::chrono::milliseconds interval)
    : snapshot_(std::move(snapshot)),
      callback_(std::move(callback)),
      interval_(interval),
      thread_([this, known = std::move(initial)]() mutable { Run(std::move(known)); }) {}

PollingWatch::~PollingWatch() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_requested_.notify_one();
  thread_.join();
}

void PollingWatch::Run(std::vector<DeviceInfo> known) {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // The predicate makes spurious wakeups wait again. True means stopping_ was set, so the
      // thread ends; a timeout falls through to the next snapshot.
      if (stop_requested_.wait_for(lock, interval_, [this] { return stopping_; })) return;
    }
    std::vector<DeviceInfo> present = snapshot_();
    for (const DeviceEvent& event : DiffSnapshots(known, present)) callback_(event);
    // The new snapshot becomes the baseline even when the callback saw no events, so each change
    // is reported once.
    known = std::move(present);
  }
}

}  // namespace common::hid
