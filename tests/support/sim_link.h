#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sim/simulated_adapter.h"
#include "tests/support/peer_transport.h"
#include "workstation/link/musb_hid.h"

namespace test_support {

// Stands in for the programming page in flash transfers: hands the link the
// image to write and the buffer to read into, and lets a caller wait for the
// status that ends a transfer.
class TransferPage final : public orvik::LinkEventSink {
 public:
  std::vector<std::uint8_t> image;
  std::vector<std::uint8_t> read_back = std::vector<std::uint8_t>(0x10000, 0xFF);
  orvik::CMUSBHid* link = nullptr;

  void SendLinkStatus(const orvik::LinkStatus& status) override {
    link->SetTransferTotal(static_cast<std::uint32_t>(image.size()));
    link->SetTransferSource(image);
    if (status.code == orvik::protocol::ST_READ_START) link->SetTransferDestination(read_back);
  }
  void PostLinkStatus(const orvik::LinkStatus& status) override {
    static const std::set<int> kEnds = {orvik::protocol::ST_DEVICE_FOUND, orvik::protocol::ST_NO_DEVICE,
                                        orvik::protocol::ST_WRITE_DONE,   orvik::protocol::ST_READ_DONE,
                                        orvik::protocol::ST_TIMEOUT,      orvik::protocol::ST_WRITE_CRC_ERR,
                                        orvik::protocol::ST_READ_CRC_ERR, orvik::protocol::ST_READ_CHECK_ERR,
                                        orvik::protocol::ST_VERSION_OK,   orvik::protocol::ST_VERSION_BAD};
    if (!kEnds.contains(status.code)) return;
    {
      std::lock_guard lock(mutex_);
      ends_.push_back(status.code);
    }
    ended_.notify_all();
  }
  void PostDebugStatus(const orvik::DebugStatus& status) override {
    {
      std::lock_guard lock(mutex_);
      debug_.push_back(status);
    }
    ended_.notify_all();
  }
  void ShowMessageBox(const std::string&) override {}

  // The first `count` debug statuses (a safety cap, not a delay).
  std::vector<orvik::DebugStatus> WaitForDebug(std::size_t count) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, std::chrono::seconds(30), [&] { return debug_.size() >= count; });
    return {debug_.begin(), debug_.begin() + static_cast<std::ptrdiff_t>(std::min(count, debug_.size()))};
  }

  // The next status that ends a step, in order (a safety cap, not a delay).
  int WaitForEnd() {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, std::chrono::seconds(30), [&] { return taken_ < ends_.size(); });
    return taken_ < ends_.size() ? ends_[taken_++] : -1;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<int> ends_;
  std::vector<orvik::DebugStatus> debug_;
  std::size_t taken_ = 0;
};

// The workstation's link and a simulated adapter, joined in process or over
// a TCP connection on the loopback interface.
class SimLink {
 public:
  SimLink(Via via, sim::SimOptions options, orvik::LinkTimings timings = {})
      : adapter_(std::make_shared<sim::SimulatedAdapter>(options)), reach_(ReachPeer(via, adapter_)) {
    link_ = std::make_unique<orvik::CMUSBHid>(*reach_.transport, state_, page_, timings);
    page_.link = link_.get();
  }

  sim::SimulatedAdapter& adapter() { return *adapter_; }
  orvik::CMUSBHid& link() { return *link_; }
  TransferPage& page() { return page_; }
  orvik::WorkstationState& state() { return state_; }

 private:
  std::shared_ptr<sim::SimulatedAdapter> adapter_;
  PeerTransport reach_;
  orvik::WorkstationState state_;
  TransferPage page_;
  std::unique_ptr<orvik::CMUSBHid> link_;  // last: goes first
};

}  // namespace test_support
