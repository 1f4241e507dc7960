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
#include "workstation/link/adapter_link.h"

namespace test_support {

// Stands in for the programming page in flash transfers: hands the link the
// image to write and the buffer to read into, and lets a caller wait for the
// status that ends a transfer.
class TransferPage final : public workstation::link::LinkEventSink {
 public:
  std::vector<std::uint8_t> image;
  std::vector<std::uint8_t> read_back = std::vector<std::uint8_t>(0x10000, 0xFF);
  workstation::link::AdapterLink* link = nullptr;

  void SendLinkStatus(const workstation::link::LinkStatus& status) override {
    link->SetTransferTotal(static_cast<std::uint32_t>(image.size()));
    link->SetTransferSource(image);
    if (status.code == workstation::link::ST_READ_START) link->SetTransferDestination(read_back);
  }
  void PostLinkStatus(const workstation::link::LinkStatus& status) override {
    static const std::set<int> kEnds = {workstation::link::ST_DEVICE_FOUND, workstation::link::ST_NO_DEVICE,
                                        workstation::link::ST_WRITE_DONE,   workstation::link::ST_READ_DONE,
                                        workstation::link::ST_TIMEOUT,      workstation::link::ST_WRITE_CRC_ERR,
                                        workstation::link::ST_READ_CRC_ERR, workstation::link::ST_READ_CHECK_ERR,
                                        workstation::link::ST_VERSION_OK,   workstation::link::ST_VERSION_BAD};
    if (!kEnds.contains(status.code)) return;
    {
      std::lock_guard lock(mutex_);
      ends_.push_back(status.code);
    }
    ended_.notify_all();
  }
  void PostDebugStatus(const workstation::link::DebugStatus& status) override {
    {
      std::lock_guard lock(mutex_);
      debug_.push_back(status);
    }
    ended_.notify_all();
  }
  void ShowMessageBox(const std::string&) override {}

  // The first `count` debug statuses (a safety cap, not a delay).
  std::vector<workstation::link::DebugStatus> WaitForDebug(std::size_t count) {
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
  std::vector<workstation::link::DebugStatus> debug_;
  std::size_t taken_ = 0;
};

// The workstation's link and a simulated adapter, joined in process or over
// a TCP connection on the loopback interface.
class SimLink {
 public:
  SimLink(Via via, sim::SimOptions options, workstation::link::LinkTimings timings = {})
      : adapter_(std::make_shared<sim::SimulatedAdapter>(options)), reach_(ReachPeer(via, adapter_)) {
    link_ = std::make_unique<workstation::link::AdapterLink>(*reach_.transport, state_, page_, timings);
    page_.link = link_.get();
  }

  sim::SimulatedAdapter& adapter() { return *adapter_; }
  workstation::link::AdapterLink& link() { return *link_; }
  TransferPage& page() { return page_; }
  workstation::shell::WorkstationState& state() { return state_; }

 private:
  std::shared_ptr<sim::SimulatedAdapter> adapter_;
  PeerTransport reach_;
  workstation::shell::WorkstationState state_;
  TransferPage page_;
  std::unique_ptr<workstation::link::AdapterLink> link_;  // last: goes first
};

}  // namespace test_support
