#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/hid/report.h"
#include "common/hid/transport.h"

namespace common::hid {

// The three numbers a link looks for when it examines the present devices.
struct LinkIdentity {
  std::uint16_t vendor_id;
  std::uint16_t product_id;
  std::uint16_t version;
};

// A link to the first present device with a given identity: discovery, one
// output report and a send routine guarded by a busy flag, close, and a
// reader thread that hands every report (report id 0) to a dispatcher. The
// workstation's adapter link and the updater's bootloader link are two
// configurations of this.
class ReportLink {
 public:
  // Runs on the reader thread with its own copy of each report.
  using Dispatcher = std::function<void(const Report&)>;

  ReportLink(Transport& transport, LinkIdentity identity, Dispatcher dispatcher);
  ~ReportLink();
  ReportLink(const ReportLink&) = delete;
  ReportLink& operator=(const ReportLink&) = delete;

  // Closes an open device, then examines the present devices in order,
  // remembering each one's path, and opens the first with the identity.
  // The link counts as open once such a device was found, even if opening
  // it failed (every send then returns false). Returns the open flag.
  bool Discover();
  // Whether a device with the identity is present; opens and closes nothing.
  [[nodiscard]] bool IsPresent();
  // Nodes of a device with the vendor and product this user may not open:
  // why discovery may find nothing while the device is plugged in.
  [[nodiscard]] std::vector<std::string> UnopenableNodes() {
    return transport_.UnopenableNodes(identity_.vendor_id, identity_.product_id);
  }
  // Closes the device; the input report reads all 0xFF afterwards.
  void Close();

  [[nodiscard]] bool is_open() const { return open_; }
  // The device most recently examined by discovery: the one opened after a
  // successful discovery, which a removal notice is compared with.
  [[nodiscard]] std::string device_path() const;

  // The one output report. Callers fill bytes 1..64 and call Send; bytes a
  // command does not set keep what the previous command left there.
  [[nodiscard]] Report& output_report() { return output_; }
  // Writes the output report (report id 0). False, and nothing written, when
  // the link is closed or a write is still in progress.
  bool Send();
  // The last report read (all 0xFF after Close).
  [[nodiscard]] Report input_report() const;

 private:
  void ReadReports();
  std::shared_ptr<Device> CurrentDevice() const;

  Transport& transport_;
  const LinkIdentity identity_;
  const Dispatcher dispatcher_;

  mutable std::mutex mutex_;  // device_, generation_, device_path_, input_, stopping_
  std::condition_variable device_changed_;
  std::shared_ptr<Device> device_;
  std::uint64_t generation_ = 0;  // counts opened devices, so the reader notices a new one
  std::string device_path_;
  Report input_ = ErasedReport();
  bool stopping_ = false;

  std::atomic<bool> open_{false};
  std::atomic<bool> busy_{false};
  Report output_{};

  std::thread reader_;  // last: starts after everything it uses exists
};

}  // namespace common::hid
