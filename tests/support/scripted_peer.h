#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "common/hid/report_peer.h"

namespace test_support {

// A device whose answers a test scripts report by report. It answers on the
// writer's thread, at once, which keeps report-level tests deterministic.
class ScriptedPeer final : public common::hid::ReportPeer {
 public:
  using Script = std::function<std::vector<common::hid::Report>(const common::hid::Report& from_host)>;

  explicit ScriptedPeer(common::hid::DeviceInfo identity, Script script = {})
      : identity_(std::move(identity)), script_(std::move(script)) {}

  void set_script(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
  }

  common::hid::DeviceInfo Identity() const override { return identity_; }

  void Connect(Host host) override {
    {
      std::lock_guard lock(mutex_);
      host_ = std::move(host);
      ++connects_;
    }
    changed_.notify_all();
  }

  void FromHost(const common::hid::Report& report) override {
    Script script;
    {
      std::lock_guard lock(mutex_);
      received_.push_back(report);
      script = script_;
    }
    changed_.notify_all();
    // Outside the lock: a script may block to hold the host's write open.
    for (const auto& answer : script ? script(report) : std::vector<common::hid::Report>{}) Deliver(answer);
  }

  void Disconnect() override {
    std::scoped_lock lock(delivering_, mutex_);
    host_ = {};
    ++disconnects_;
  }

  // Sends a report the host did not ask for (a streamed frame).
  void Push(const common::hid::Report& report) { Deliver(report); }

  std::vector<common::hid::Report> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  bool WaitForReports(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return received_.size() >= count; });
  }
  // Over TCP the server connects the peer a moment after the host opened the
  // device; reports pushed before that would go nowhere.
  bool WaitForConnects(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return connects_ >= count; });
  }
  int connects() const {
    std::lock_guard lock(mutex_);
    return connects_;
  }
  int disconnects() const {
    std::lock_guard lock(mutex_);
    return disconnects_;
  }

 private:
  // Held while a report is handed to the host, so that Disconnect returns
  // only when no delivery is running.
  void Deliver(const common::hid::Report& report) {
    std::lock_guard delivering(delivering_);
    Host host;
    {
      std::lock_guard lock(mutex_);
      host = host_;
    }
    if (host.deliver) host.deliver(report);
  }

  const common::hid::DeviceInfo identity_;
  std::mutex delivering_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Script script_;
  Host host_;
  std::vector<common::hid::Report> received_;
  int connects_ = 0;
  int disconnects_ = 0;
};

// A report with the given leading bytes after the report id.
inline common::hid::Report MakeReport(std::initializer_list<std::uint8_t> bytes) {
  common::hid::Report report{};
  std::size_t at = 1;
  for (const auto byte : bytes) report[at++] = byte;
  return report;
}

}  // namespace test_support
