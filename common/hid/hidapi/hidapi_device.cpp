#include "common/hid/hidapi/hidapi_device.h"

#include <hidapi.h>

#include <algorithm>
#include <chrono>

#include "common/hid/hidapi/hidapi_library.h"

namespace common::hid {
namespace {

// hidapi cannot be woken from a read, so reads wait in slices this long and
// look for a cancel in between.
constexpr std::chrono::milliseconds kReadSlice{50};

}  // namespace

std::shared_ptr<HidapiDevice> HidapiDevice::Open(const std::string& path) {
  const auto lock = LockHidapi();
  hid_device* reader = hid_open_path(path.c_str());
  hid_device* writer = reader ? hid_open_path(path.c_str()) : nullptr;
  if (writer == nullptr) {
    if (reader) hid_close(reader);
    return nullptr;
  }
  return std::make_shared<HidapiDevice>(reader, writer);
}

HidapiDevice::~HidapiDevice() {
  const auto lock = LockHidapi();
  hid_close(reader_);
  hid_close(writer_);
}

bool HidapiDevice::Write(const Report& report) {
  std::lock_guard lock(write_mutex_);
  // hidapi takes the report as it travels, report id first.
  return hid_write(writer_, report.data(), report.size()) > 0;
}

Device::ReadStatus HidapiDevice::Read(Report& report) {
  // hidapi leaves out a report id of 0 on every platform, so a report of the
  // adapter arrives as its 64 protocol bytes. The buffer has room for one
  // byte more to notice reports of another size (a numbered report id),
  // which are dropped like every read of the wrong length.
  std::array<unsigned char, kReportSize> buffer;
  while (!cancelled_) {
    const int length = hid_read_timeout(reader_, buffer.data(), buffer.size(), static_cast<int>(kReadSlice.count()));
    if (length < 0) return ReadStatus::kGone;
    if (length != static_cast<int>(kReportSize - 1) || cancelled_) continue;
    report[0] = 0;
    std::copy_n(buffer.begin(), kReportSize - 1, report.begin() + 1);
    return ReadStatus::kReport;
  }
  return ReadStatus::kCancelled;
}

}  // namespace common::hid
