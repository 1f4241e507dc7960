#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "common/hid/report_peer.h"
#include "sim/simulated_adapter.h"

namespace test_support {

// The simulated adapter (or bootloader) behind a tap: every report the host
// writes and every answer the host is given are kept, and a test may change
// or swallow the simulator's answers where it needs answer bytes the
// simulator does not give by itself, or loses one on purpose.
class TappedSimulator : public common::hid::ReportPeer {
 public:
  using Report = common::hid::Report;
  // `command` is the host report being answered. Returning false swallows the
  // answer. A tamper may keep state of its own (a count of answers): it is
  // one object for all of them, called for one answer at a time.
  using Tamper = std::function<bool(const Report& command, Report& answer)>;

  explicit TappedSimulator(sim::SimOptions options) : sim_(std::make_shared<sim::SimulatedAdapter>(options)) {}
  ~TappedSimulator() override { sim_->Disconnect(); }

  void set_tamper(Tamper tamper) {
    std::lock_guard lock(mutex_);
    tamper_ = tamper ? std::make_shared<Tamper>(std::move(tamper)) : nullptr;
  }

  common::hid::DeviceInfo Identity() const override { return sim_->Identity(); }
  void Connect(Host host) override {
    {
      std::lock_guard lock(mutex_);
      host_ = host;
    }
    sim_->Connect({[this](const Report& answer) { Forward(answer); }, host.unplug});
  }
  void FromHost(const Report& report) override {
    {
      std::lock_guard lock(mutex_);
      received_.push_back(report);
      last_ = report;
      ++in_flight_;
    }
    sim_->FromHost(report);
    {
      std::lock_guard lock(mutex_);
      --in_flight_;
    }
    changed_.notify_all();
  }
  void Disconnect() override {
    sim_->Disconnect();
    std::lock_guard lock(mutex_);
    host_ = {};
  }

  [[nodiscard]] sim::SimulatedAdapter& sim() { return *sim_; }
  [[nodiscard]] const sim::SimulatedAdapter& sim() const { return *sim_; }
  [[nodiscard]] std::vector<Report> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // The reports whose first byte is `code`: the commands of that code, as
  // long as no image data starts with it.
  [[nodiscard]] std::vector<Report> Sent(std::uint8_t code) const {
    std::vector<Report> sent;
    for (const Report& report : received()) {
      if (report[1] == code) sent.push_back(report);
    }
    return sent;
  }
  // The command codes the host sent, in order, once `count` came (over TCP a
  // report reaches the simulator a moment after the host sent it).
  [[nodiscard]] std::vector<std::uint8_t> Codes(std::size_t count = 0) const {
    std::vector<std::uint8_t> codes;
    for (const Report& report : WaitForReceived([count](const auto& so_far) { return so_far.size() >= count; })) {
      codes.push_back(report[1]);
    }
    return codes;
  }
  // The latest report with this code, once there is one.
  [[nodiscard]] Report Last(std::uint8_t code) const {
    const auto has = [code](const Report& report) { return report[1] == code; };
    const auto reports =
        WaitForReceived([&](const auto& so_far) { return std::any_of(so_far.begin(), so_far.end(), has); });
    const auto found = std::find_if(reports.rbegin(), reports.rend(), has);
    return found == reports.rend() ? Report{} : *found;
  }
  void ForgetReceived() {
    std::lock_guard lock(mutex_);
    received_.clear();
  }
  // What the host was given, in order, after any tampering.
  [[nodiscard]] std::vector<Report> delivered() const {
    std::lock_guard lock(mutex_);
    return delivered_;
  }
  // Waits (up to a safety cap) until the host was given `count` answers with `code`.
  bool WaitForDelivered(std::uint8_t code, std::size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] {
      return static_cast<std::size_t>(std::count_if(delivered_.begin(), delivered_.end(), [code](const Report& report) {
               return report[1] == code;
             })) >= count;
    });
  }

 private:
  // What arrived once `enough` holds and the simulator took all of it, so
  // that its own counts agree (a safety cap, not a delay).
  std::vector<Report> WaitForReceived(const std::function<bool(const std::vector<Report>&)>& enough) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return in_flight_ == 0 && enough(received_); });
    return received_;
  }

  // The simulator answers the host's last report: without latency at once,
  // and the host sends nothing new before the answer came.
  void Forward(const Report& answer) {
    std::shared_ptr<Tamper> tamper;
    Report command{};
    Host host;
    {
      std::lock_guard lock(mutex_);
      tamper = tamper_;
      command = last_;
      host = host_;
    }
    Report changed = answer;
    if (tamper && !(*tamper)(command, changed)) return;
    if (!host.deliver) return;
    {
      std::lock_guard lock(mutex_);
      delivered_.push_back(changed);
    }
    changed_.notify_all();
    host.deliver(changed);
  }

  std::shared_ptr<sim::SimulatedAdapter> sim_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;  // the simulator took a report, or one was delivered
  std::shared_ptr<Tamper> tamper_;
  Host host_;
  Report last_{};
  std::vector<Report> received_;
  int in_flight_ = 0;  // received, not yet taken by the simulator
  std::vector<Report> delivered_;
};

}  // namespace test_support
