#include "sim/simulated_adapter.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "common/wire/adapter_wire.h"
#include "common/wire/bootloader_wire.h"
#include "sim/adapter_model.h"
#include "sim/answer_time.h"
#include "sim/bootloader_model.h"
#include "sim/touch_streamer.h"

namespace sim {
namespace {

using common::hid::Report;
using Host = common::hid::ReportPeer::Host;
namespace wire = common::wire;

constexpr std::uint32_t kTouchSeed = 1;

bool IsDebugCommand(std::uint8_t code) { return code >= wire::CMD_DEBUG_START && code <= wire::CMD_DEBUG_PARAMS; }

// What the device sends, in order: reports, and once perhaps the unplug.
struct Outgoing {
  SimClock::time_point due;
  Report report;
  bool unplug = false;
};

// The device and its delivery thread. The thread holds a reference of its
// own, so the device may even be destroyed from inside one of its callbacks.
class Device : public std::enable_shared_from_this<Device> {
 public:
  explicit Device(const SimOptions& options)
      : options_(options), adapter_(options.chip, options.faults), streamer_(NewStreamer()) {}

  void Connect(Host host);
  void FromHost(const Report& report);
  void Disconnect();

  std::vector<std::uint8_t> Flash() const {
    std::lock_guard lock(mutex_);
    return adapter_.chip().flash;
  }
  std::vector<std::uint8_t> Eeprom() const {
    std::lock_guard lock(mutex_);
    return adapter_.chip().eeprom;
  }
  std::vector<std::uint8_t> ConfigWords() const {
    std::lock_guard lock(mutex_);
    const auto& words = adapter_.chip().words;
    return {words.begin(), words.end()};
  }
  std::vector<std::uint8_t> BootloaderImage() const {
    std::lock_guard lock(mutex_);
    return bootloader_.image();
  }
  std::uint32_t HostReports() const {
    std::lock_guard lock(mutex_);
    return host_reports_;
  }
  const SimOptions& options() const { return options_; }

 private:
  TouchStreamer NewStreamer() const {
    return TouchStreamer({options_.channels, options_.faults.bad_parity, kTouchSeed, options_.faults.power_fail,
                          options_.chip, options_.touch});
  }
  void Answer(const Report& report, std::vector<Report>& answers);
  void StartRunner();
  void Run(const Host& host, std::uint64_t session);
  void StreamFrames(SimClock::time_point now);
  void Stop(std::unique_lock<std::mutex>& lock);

  const SimOptions options_;

  mutable std::mutex mutex_;  // everything below
  std::condition_variable wake_;
  AdapterModel adapter_;
  BootloaderModel bootloader_;
  TouchStreamer streamer_;
  std::uint64_t session_ = 0;  // counts connections; a delivery thread serves one
  bool connected_ = false;
  bool unplugged_ = false;         // the device unplugged itself; the host's reports go nowhere
  bool disconnect_fired_ = false;  // the disconnect fault strikes once in the device's life
  std::uint32_t host_reports_ = 0;
  SimClock::time_point connected_at_;
  SimClock::time_point next_frame_;
  std::deque<Outgoing> outgoing_;
  Host host_;                       // of the current connection
  bool delivering_ = false;         // FromHost is handing answers over itself, outside the mutex
  bool runner_delivering_ = false;  // the delivery thread is handing an item over, outside the mutex
  std::condition_variable delivered_;
  std::thread runner_;
};

void Device::Connect(Host host) {
  std::unique_lock lock(mutex_);
  Stop(lock);
  connected_ = true;
  unplugged_ = false;
  host_reports_ = 0;
  connected_at_ = SimClock::now();
  // A replugged adapter starts afresh; only the chip remembers.
  adapter_.Replug();
  streamer_ = NewStreamer();
  host_ = std::move(host);
}

// Started by the first answer that has to wait, or the first streamed frame:
// a connection whose answers all go out at once never costs a thread.
void Device::StartRunner() {
  if (runner_.joinable()) return;
  runner_ = std::thread([self = shared_from_this(), host = host_, session = session_] { self->Run(host, session); });
}

void Device::FromHost(const Report& report) {
  const auto arrival = SimClock::now();
  std::unique_lock lock(mutex_);
  if (!connected_ || unplugged_) return;
  const std::uint32_t number = ++host_reports_;
  const bool was_streaming = streamer_.streaming();

  std::vector<Report> answers;
  Answer(report, answers);
  const Faults& faults = options_.faults;
  const auto due = AnswerTime(arrival, connected_at_, options_.latency, faults.delay_us);
  if (faults.drop_answer_to == number) answers.clear();
  const bool unplugs_now = faults.disconnect_after == number && !disconnect_fired_;
  if (!was_streaming && streamer_.streaming()) {
    next_frame_ = arrival + std::chrono::microseconds{options_.frame_interval_us};
  }
  // An adapter without latency answers on the host's own thread when nothing
  // waits ahead of the answer: a hop through the delivery thread would cost
  // more than the rest of the round trip.
  if (due <= arrival && outgoing_.empty() && !delivering_ && !runner_delivering_ && !unplugs_now && !answers.empty()) {
    delivering_ = true;
    const Host host = host_;
    lock.unlock();
    for (const Report& answer : answers) host.deliver(answer);
    lock.lock();
    delivering_ = false;
    delivered_.notify_all();
  } else {
    for (const Report& answer : answers) outgoing_.push_back({due, answer});
    if (unplugs_now) {
      disconnect_fired_ = true;
      unplugged_ = true;
      outgoing_.push_back({due, {}, true});
    }
  }
  if (!outgoing_.empty() || streamer_.streaming()) StartRunner();
  wake_.notify_all();
}

void Device::Disconnect() {
  std::unique_lock lock(mutex_);
  Stop(lock);
}

void Device::Answer(const Report& report, std::vector<Report>& answers) {
  if (options_.mode == SimOptions::Mode::kBootloader) {
    bootloader_.Handle(report, answers);
  } else if (!adapter_.ExpectsData() && IsDebugCommand(report[1])) {
    streamer_.Command(report, answers);
  } else {
    adapter_.Handle(report, answers);
  }
}

// Delivers what is due and produces touch frames while a debug run streams,
// until the connection it serves ends. Callbacks run without the mutex, so
// they may call back into the device.
void Device::Run(const Host& host, std::uint64_t session) {
  std::unique_lock lock(mutex_);
  while (session_ == session) {
    const auto now = SimClock::now();
    StreamFrames(now);
    if (delivering_) {
      delivered_.wait(lock);
      continue;
    }
    if (!outgoing_.empty() && outgoing_.front().due <= now) {
      const Outgoing item = outgoing_.front();
      outgoing_.pop_front();
      // An answer to a report that arrives meanwhile must not overtake this one.
      runner_delivering_ = true;
      lock.unlock();
      if (item.unplug) {
        host.unplug();
      } else {
        host.deliver(item.report);
      }
      lock.lock();
      if (session_ == session) runner_delivering_ = false;  // else Stop let the next connection go
      continue;
    }
    const bool streaming = streamer_.streaming() && !unplugged_;
    if (outgoing_.empty() && !streaming) {
      wake_.wait(lock);
    } else if (outgoing_.empty()) {
      wake_.wait_until(lock, next_frame_);
    } else {
      wake_.wait_until(lock, streaming ? std::min(outgoing_.front().due, next_frame_) : outgoing_.front().due);
    }
  }
}

void Device::StreamFrames(SimClock::time_point now) {
  if (unplugged_ || !streamer_.streaming() || now < next_frame_) return;
  std::vector<Report> frame;
  streamer_.NextFrame(frame);
  // Frames answer nothing: they wait only for what was queued before them.
  for (const Report& fragment : frame) outgoing_.push_back({now, fragment});
  // A thread that fell behind skips frames rather than bursting them.
  next_frame_ = std::max(next_frame_ + std::chrono::microseconds{options_.frame_interval_us}, now);
}

void Device::Stop(std::unique_lock<std::mutex>& lock) {
  // No host callback may run once the host is let go.
  delivered_.wait(lock, [this] { return !delivering_; });
  ++session_;
  runner_delivering_ = false;  // what the old thread still hands over is not the next connection's
  connected_ = false;
  host_ = {};
  outgoing_.clear();
  wake_.notify_all();
  if (!runner_.joinable()) return;
  if (runner_.get_id() == std::this_thread::get_id()) {
    // Called from inside a callback: the thread ends when the callback
    // returns, keeping the device alive until then.
    runner_.detach();
    return;
  }
  lock.unlock();
  runner_.join();
  lock.lock();
}

}  // namespace

struct SimulatedAdapter::Impl {
  std::shared_ptr<Device> device;
};

SimulatedAdapter::SimulatedAdapter(SimOptions options)
    : impl_(std::make_unique<Impl>(Impl{std::make_shared<Device>(options)})) {}

SimulatedAdapter::~SimulatedAdapter() { impl_->device->Disconnect(); }

common::hid::DeviceInfo SimulatedAdapter::Identity() const {
  common::hid::DeviceInfo info;
  info.vendor_id = wire::kAdapterVendorId;
  info.product_id = wire::kAdapterProductId;
  info.version =
      impl_->device->options().mode == SimOptions::Mode::kBootloader ? wire::kBootloaderVersion : wire::kAdapterVersion;
  return info;
}

void SimulatedAdapter::Connect(Host host) { impl_->device->Connect(std::move(host)); }
void SimulatedAdapter::FromHost(const Report& report) { impl_->device->FromHost(report); }
void SimulatedAdapter::Disconnect() { impl_->device->Disconnect(); }

std::vector<std::uint8_t> SimulatedAdapter::Flash() const { return impl_->device->Flash(); }
std::vector<std::uint8_t> SimulatedAdapter::Eeprom() const { return impl_->device->Eeprom(); }
std::vector<std::uint8_t> SimulatedAdapter::ConfigWords() const { return impl_->device->ConfigWords(); }
std::vector<std::uint8_t> SimulatedAdapter::BootloaderImage() const { return impl_->device->BootloaderImage(); }
std::uint32_t SimulatedAdapter::HostReports() const { return impl_->device->HostReports(); }

}  // namespace sim
