#include "common/hid/tcp/tcp_device.h"

namespace common::hid {

bool TcpDevice::Write(const Report& report) {
  if (connection_->lost()) return false;
  std::lock_guard lock(write_mutex_);
  if (SendAll(connection_->socket(), report, &cancel_, send_timeout_)) return true;
  if (cancelled_) return false;  // the device is being closed, not unplugged
  connection_->MarkLost();
  connection_->socket().Shutdown();  // a report cut short leaves nothing the far end could read on from
  return false;
}

Device::ReadStatus TcpDevice::Read(Report& report) {
  if (cancelled_) return ReadStatus::kCancelled;
  switch (ReceiveAll(connection_->socket(), report, &cancel_, std::nullopt)) {
    case ReceiveResult::kComplete:
      return ReadStatus::kReport;
    case ReceiveResult::kWoken:
      return ReadStatus::kCancelled;
    case ReceiveResult::kClosed:
    case ReceiveResult::kTimeout:
    case ReceiveResult::kError:
      break;
  }
  connection_->MarkLost();
  return ReadStatus::kGone;
}

void TcpDevice::Cancel() {
  cancelled_ = true;
  cancel_.Wake();
}

}  // namespace common::hid
