#pragma once

// The simulated adapter or bootloader given reports built by hand from
// plain numbers, and the checks of a report's fixed bytes.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/hid/report.h"
#include "sim/simulated_adapter.h"

namespace common::wire {

using common::hid::Report;

// Only a broken exchange waits this long.
inline constexpr auto kPatience = std::chrono::seconds(10);

// Report bytes by their index: byte 1 is the code, parameters from byte 2.
using Bytes = std::vector<std::pair<std::size_t, std::uint8_t>>;

// `values` at `first`, `first` + 1, ...
inline Bytes Run(std::size_t first, std::initializer_list<std::uint8_t> values) {
  Bytes bytes;
  for (const std::uint8_t value : values) bytes.emplace_back(first++, value);
  return bytes;
}

inline Bytes operator+(Bytes bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

inline Report Built(std::uint8_t code, const Bytes& parameters = {}) {
  Report report{};
  report[1] = code;
  for (const auto& [at, value] : parameters) report[at] = value;
  return report;
}

// The simulated device alone, given reports built by hand.
class HandBuiltHost {
 public:
  explicit HandBuiltHost(const sim::SimOptions& options) : adapter_(std::make_shared<sim::SimulatedAdapter>(options)) {
    adapter_->Connect({[this](const Report& report) { Arrived(report); }, [] {}});
  }
  ~HandBuiltHost() { adapter_->Disconnect(); }
  HandBuiltHost(const HandBuiltHost&) = delete;
  HandBuiltHost& operator=(const HandBuiltHost&) = delete;

  // The first report the simulator sends after `command`.
  std::optional<Report> Answer(const Report& command) {
    const std::size_t before = Count();
    adapter_->FromHost(command);
    if (!WaitFor(before + 1)) return std::nullopt;
    return At(before);
  }
  // Sends `command`, then `follow_up` (a command answered with its own
  // code), and tells whether anything came back before the follow-up's
  // answer: answers leave in order, so silence needs no clock.
  bool Answers(const Report& command, const Report& follow_up) {
    const std::size_t before = Count();
    adapter_->FromHost(command);
    adapter_->FromHost(follow_up);
    if (!WaitFor(before + 1)) return true;
    return At(before)[1] != follow_up[1];
  }
  // A report that brings the simulator where the command counts; its answer is not looked at.
  void Prepare(const Report& command) {
    const std::size_t before = Count();
    adapter_->FromHost(command);
    WaitFor(before + 1);
  }

 private:
  void Arrived(const Report& report) {
    {
      std::lock_guard lock(mutex_);
      answers_.push_back(report);
    }
    changed_.notify_all();
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return answers_.size();
  }
  Report At(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return answers_.at(index);
  }
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return answers_.size() >= count; });
  }

  std::shared_ptr<sim::SimulatedAdapter> adapter_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Report> answers_;
};

inline std::string Describe(const Report& report) {
  std::string text;
  char byte[4];
  for (std::size_t at = 1; at < 12; ++at) {
    std::snprintf(byte, sizeof byte, "%02X ", report[at]);
    text += byte;
  }
  return text + "...";
}

inline void ExpectBytes(const Report& report, std::optional<std::uint8_t> code, const Bytes& bytes, const char* what) {
  if (code) {
    EXPECT_EQ(report[1], *code) << what << ": code, in " << Describe(report);
  }
  for (const auto& [at, value] : bytes) {
    EXPECT_EQ(report[at], value) << what << ": byte " << at << ", in " << Describe(report);
  }
}

}  // namespace common::wire
