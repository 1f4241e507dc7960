/*
 * The reader thread waits until a device of a new generation is open, then reads from it until a
 * read fails or is cancelled. Each report is stored as the input report and handed to the
 * dispatcher. Discover swaps in a device and bumps the generation under mutex_, while Close takes
 * the device out and cancels its read. The generation lets the reader tell a newly opened device
 * from the one it was reading.
 */
#include "common/hid/report_link.h"

namespace common::hid {

ReportLink::ReportLink(Transport& transport, LinkIdentity identity, Dispatcher dispatcher)
    : transport_(transport),
      identity_(identity),
      dispatcher_(std::move(dispatcher)),
      reader_([this] { ReadReports(); }) {}

ReportLink::~ReportLink() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Close cancels the current read, so the reader returns to its wait and sees stopping_.
  Close();
  device_changed_.notify_all();
  reader_.join();
}

bool ReportLink::Discover() {
  Close();
  for (const DeviceInfo& info : transport_.Enumerate()) {
    {
      std::lock_guard lock(mutex_);
      // Recorded before the identity check, so after a failed discovery the path names the last
      // device examined.
      device_path_ = info.path;
    }
    if (info.vendor_id != identity_.vendor_id || info.product_id != identity_.product_id ||
        info.version != identity_.version) {
      continue;
    }
    // A failed open leaves device_ null with open_ true. Send then returns false, and the reader
    // keeps waiting, since it needs a device.
    auto device = transport_.Open(info.path);
    {
      std::lock_guard lock(mutex_);
      device_ = std::move(device);
      ++generation_;
      busy_ = false;
      open_ = true;
    }
    device_changed_.notify_all();
    break;
  }
  return open_;
}

bool ReportLink::IsPresent() {
  for (const DeviceInfo& info : transport_.Enumerate()) {
    if (info.vendor_id == identity_.vendor_id && info.product_id == identity_.product_id &&
        info.version == identity_.version) {
      return true;
    }
  }
  return false;
}

void ReportLink::Close() {
  std::shared_ptr<Device> device;
  {
    std::lock_guard lock(mutex_);
    device = std::move(device_);
    // The reset leaves device_ empty whatever state the move left it in.
    device_.reset();
    open_ = false;
    input_ = ErasedReport();
  }
  // Wakes the reader; it lets go of the device when its read returns.
  if (device) device->Cancel();
}

std::string ReportLink::device_path() const {
  std::lock_guard lock(mutex_);
  return device_path_;
}

Report ReportLink::input_report() const {
  std::lock_guard lock(mutex_);
  return input_;
}

std::shared_ptr<Device> ReportLink::CurrentDevice() const {
  std::lock_guard lock(mutex_);
  return open_ ? device_ : nullptr;
}

bool ReportLink::Send() {
  const auto device = CurrentDevice();
  if (!device) return false;
  bool idle = false;
  // Only one Send writes at a time: a concurrent call finds busy_ set and returns false without
  // waiting.
  if (!busy_.compare_exchange_strong(idle, true)) return false;
  output_[0] = 0;
  const bool written = device->Write(output_);
  busy_ = false;
  return written;
}

void ReportLink::ReadReports() {
  std::uint64_t seen = 0;
  for (;;) {
    std::shared_ptr<Device> device;
    {
      std::unique_lock lock(mutex_);
      device_changed_.wait(lock, [&] { return stopping_ || (generation_ != seen && device_); });
      if (stopping_) return;
      seen = generation_;
      device = device_;
    }
    Report report;
    while (device->Read(report) == Device::ReadStatus::kReport) {
      // Reports with a nonzero report id are skipped.
      if (report[0] != 0) continue;
      {
        std::lock_guard lock(mutex_);
        if (generation_ != seen || !open_) break;  // closed meanwhile: the report is not ours any more
        input_ = report;
      }
      // The dispatcher runs outside mutex_, so it may call back into the link.
      dispatcher_(report);
    }
  }
}

}  // namespace common::hid
