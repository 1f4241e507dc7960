#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "common/hid/transport.h"

struct hid_device_;

namespace common::hid {

// A USB HID device opened through hidapi. It holds two handles, one for the
// reader and one for the writers: hidapi rewrites a handle's error text on
// every read and write, so a read and a write on one handle at the same time
// would race. One thread reads at a time; writes may come from any thread.
class HidapiDevice final : public Device {
 public:
  // nullptr when the path cannot be opened twice.
  [[nodiscard]] static std::shared_ptr<HidapiDevice> Open(const std::string& path);

  HidapiDevice(hid_device_* reader, hid_device_* writer) : reader_(reader), writer_(writer) {}
  ~HidapiDevice() override;
  HidapiDevice(const HidapiDevice&) = delete;
  HidapiDevice& operator=(const HidapiDevice&) = delete;

  bool Write(const Report& report) override;
  ReadStatus Read(Report& report) override;
  void Cancel() override { cancelled_ = true; }

 private:
  hid_device_* const reader_;
  hid_device_* const writer_;
  std::mutex write_mutex_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace common::hid
