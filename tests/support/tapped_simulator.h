#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "common/hid/report_peer.h"
#include "sim/simulated_adapter.h"

namespace test_support {

// The simulated adapter (or bootloader) behind a tap: every report the host
// writes is kept, and a test may change or swallow the simulator's answers
// where it needs answer bytes the simulator does not give by itself.
class TappedSimulator : public common::hid::ReportPeer {
 public:
  using Report = common::hid::Report;
  // `command` is the host report being answered. Returning false swallows the answer.
  using Tamper = std::function<bool(const Report& command, Report& answer)>;

  explicit TappedSimulator(sim::SimOptions options) : sim_(std::make_shared<sim::SimulatedAdapter>(options)) {}
  ~TappedSimulator() override { sim_->Disconnect(); }

  void set_tamper(Tamper tamper) {
    std::lock_guard lock(mutex_);
    tamper_ = std::move(tamper);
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
    }
    sim_->FromHost(report);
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
  [[nodiscard]] std::vector<std::uint8_t> Codes() const {
    std::vector<std::uint8_t> codes;
    for (const Report& report : received()) codes.push_back(report[1]);
    return codes;
  }
  void ForgetReceived() {
    std::lock_guard lock(mutex_);
    received_.clear();
  }

 private:
  // The simulator answers the host's last report: without latency at once,
  // and the host sends nothing new before the answer came.
  void Forward(const Report& answer) {
    Tamper tamper;
    Report command{};
    Host host;
    {
      std::lock_guard lock(mutex_);
      tamper = tamper_;
      command = last_;
      host = host_;
    }
    Report changed = answer;
    if (tamper && !tamper(command, changed)) return;
    if (host.deliver) host.deliver(changed);
  }

  std::shared_ptr<sim::SimulatedAdapter> sim_;
  mutable std::mutex mutex_;
  Tamper tamper_;
  Host host_;
  Report last_{};
  std::vector<Report> received_;
};

}  // namespace test_support
