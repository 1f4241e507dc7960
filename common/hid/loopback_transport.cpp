/*
 * Simulates devices with in-process peers. Each plugged path gets a slot holding its identity, a
 * PeerConnection to its peer, and a weak pointer to the device currently open on it. Opening
 * creates a LoopbackDevice that attaches itself to the peer. Reports the peer delivers queue in
 * that device for Read, and writes go straight to the peer. Unplug removes the slot, announces a
 * removal to every watch under the shared mutex, and marks the open device gone. Watches run their
 * callbacks on their own EventThread, never under that mutex.
 */
#include "common/hid/loopback_transport.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>

#include "common/hid/event_thread.h"
#include "common/hid/spin_wait.h"

namespace common::hid {
namespace {

class LoopbackDevice;

// A peer is connected to one device at a time. Devices come and go on
// different threads (the link's reader may let go of the old one after the
// new one was opened), so connecting and disconnecting the peer goes through
// here, and only the device that is connected can disconnect it.
struct PeerConnection {
  explicit PeerConnection(std::shared_ptr<ReportPeer> p) : peer(std::move(p)) {}

  const std::shared_ptr<ReportPeer> peer;
  std::mutex mutex;
  // The device whose host callbacks the peer currently holds; null while none is attached.
  LoopbackDevice* connected = nullptr;

  void Attach(LoopbackDevice* device, ReportPeer::Host host);
  void Detach(LoopbackDevice* device);
};

class LoopbackDevice final : public Device {
 public:
  LoopbackDevice(std::shared_ptr<PeerConnection> connection, std::function<void()> unplug)
      : connection_(std::move(connection)) {
    // The host's callbacks capture this raw pointer. They stay valid because the peer is
    // disconnected from this device before it dies, either by a newer device attaching or by this
    // destructor.
    connection_->Attach(this, {[this](const Report& report) { Deliver(report); }, std::move(unplug)});
  }
  ~LoopbackDevice() override { connection_->Detach(this); }

  bool Write(const Report& report) override {
    {
      std::lock_guard lock(mutex_);
      // Once the device is gone, writes fail without reaching the peer. The peer is called outside
      // mutex_: if it answered from inside FromHost, Deliver would take mutex_ again and deadlock
      // if it were held here.
      if (gone_) return false;
    }
    connection_->peer->FromHost(report);
    return true;
  }

  ReadStatus Read(Report& report) override {
    // pending_ is checked without the lock first, which is why it must track queue_.size() on
    // every change.
    SpinBriefly([this] { return pending_.load(std::memory_order_acquire) != 0; });
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [this] { return cancelled_ || gone_ || !queue_.empty(); });
    // Cancel is checked first, so a cancelled read returns kCancelled even with reports queued.
    // Gone ends reads only once the queue is drained.
    if (cancelled_) return ReadStatus::kCancelled;
    if (queue_.empty()) return ReadStatus::kGone;
    report = queue_.front();
    queue_.pop_front();
    pending_ = queue_.size();
    return ReadStatus::kReport;
  }

  void Cancel() override { Flag(cancelled_); }
  // Set by Unplug and by PeerConnection::Attach when a newer device takes over the peer.
  void MarkGone() { Flag(gone_); }

 private:
  void Deliver(const Report& report) {
    {
      std::lock_guard lock(mutex_);
      // Reports arriving after the device is gone are dropped.
      if (gone_) return;
      queue_.push_back(report);
      pending_ = queue_.size();
    }
    arrived_.notify_all();
  }

  void Flag(bool& flag) {
    {
      std::lock_guard lock(mutex_);
      flag = true;
    }
    arrived_.notify_all();
  }

  std::shared_ptr<PeerConnection> connection_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Report> queue_;
  std::atomic<std::size_t> pending_{0};  // queue_.size(), for the wait before the lock
  bool cancelled_ = false;
  bool gone_ = false;
};

// A second open of the same path takes the peer over. The old device reads kGone from then on, and
// the peer is disconnected before it is connected to the new host. The connection's mutex keeps
// Detach from interleaving.
void PeerConnection::Attach(LoopbackDevice* device, ReportPeer::Host host) {
  std::lock_guard lock(mutex);
  if (connected != nullptr) {
    connected->MarkGone();
    peer->Disconnect();
  }
  connected = device;
  peer->Connect(std::move(host));
}

void PeerConnection::Detach(LoopbackDevice* device) {
  std::lock_guard lock(mutex);
  // A device that a newer one replaced must not disconnect the peer from the newer device.
  if (connected != device) return;
  connected = nullptr;
  peer->Disconnect();
}

class LoopbackWatch;

}  // namespace

struct LoopbackTransport::Shared {
  struct Slot {
    DeviceInfo info;
    std::shared_ptr<PeerConnection> connection;
    // Weak, so the slot keeps no device alive. Unplug uses it to mark a still-open device gone.
    std::weak_ptr<LoopbackDevice> open;
  };

  std::mutex mutex;
  std::vector<Slot> slots;
  std::vector<LoopbackWatch*> watches;
  std::set<std::string> claimed;  // the peers live in this process: so do their claims

  void Announce(const DeviceEvent& event);  // with `mutex` held
  void Unplug(const std::string& path);
};

namespace {

class LoopbackClaim final : public DeviceClaim {
 public:
  LoopbackClaim(std::shared_ptr<LoopbackTransport::Shared> shared, std::string path)
      : shared_(std::move(shared)), path_(std::move(path)) {}
  ~LoopbackClaim() override {
    std::lock_guard lock(shared_->mutex);
    shared_->claimed.erase(path_);
  }

 private:
  std::shared_ptr<LoopbackTransport::Shared> shared_;
  std::string path_;
};

class LoopbackWatch final : public DeviceWatch {
 public:
  LoopbackWatch(std::shared_ptr<LoopbackTransport::Shared> shared, std::function<void(const DeviceEvent&)> callback)
      : shared_(std::move(shared)), callback_(std::move(callback)) {
    std::lock_guard lock(shared_->mutex);
    shared_->watches.push_back(this);
  }
  // Unregistering under the shared mutex means Announce cannot post here afterwards. The
  // EventThread member is destroyed next and still runs events already posted, before callback_
  // goes.
  ~LoopbackWatch() override {
    std::lock_guard lock(shared_->mutex);
    std::erase(shared_->watches, this);
  }

  void Post(const DeviceEvent& event) {
    // The event is captured by value, because the caller's reference may not outlive the post.
    events_.Post([this, event] { callback_(event); });
  }

 private:
  std::shared_ptr<LoopbackTransport::Shared> shared_;
  std::function<void(const DeviceEvent&)> callback_;
  EventThread events_;  // last: drained and joined before the callback goes
};

}  // namespace

void LoopbackTransport::Shared::Announce(const DeviceEvent& event) {
  for (LoopbackWatch* watch : watches) watch->Post(event);
}

// A path that is not plugged is ignored. The device is marked gone only after the shared mutex is
// released, so its own lock is never taken under it.
void LoopbackTransport::Shared::Unplug(const std::string& path) {
  std::shared_ptr<LoopbackDevice> device;
  {
    std::lock_guard lock(mutex);
    const auto slot = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) { return s.info.path == path; });
    if (slot == slots.end()) return;
    // Null when no device was opened on the slot or it has already been destroyed.
    device = slot->open.lock();
    slots.erase(slot);
    Announce({DeviceEvent::Kind::kRemoval, path});
  }
  if (device) device->MarkGone();
}

LoopbackTransport::LoopbackTransport() : shared_(std::make_shared<Shared>()) {}
LoopbackTransport::~LoopbackTransport() = default;

void LoopbackTransport::Plug(const std::string& path, std::shared_ptr<ReportPeer> peer) {
  // The given path replaces the one in the peer's identity. Plugging a path twice adds a second
  // slot: both enumerate, while Open and Unplug find the earlier one.
  DeviceInfo info = peer->Identity();
  info.path = path;
  std::lock_guard lock(shared_->mutex);
  shared_->slots.push_back({info, std::make_shared<PeerConnection>(std::move(peer)), {}});
  shared_->Announce({DeviceEvent::Kind::kArrival, path});
}

void LoopbackTransport::Unplug(const std::string& path) { shared_->Unplug(path); }

std::vector<DeviceInfo> LoopbackTransport::Enumerate() {
  std::lock_guard lock(shared_->mutex);
  std::vector<DeviceInfo> devices;
  for (const auto& slot : shared_->slots) devices.push_back(slot.info);
  return devices;
}

std::unique_ptr<DeviceClaim> LoopbackTransport::Claim(const std::string& path) {
  std::lock_guard lock(shared_->mutex);
  // insert fails when the path is already claimed, so a second claim is refused until the first
  // LoopbackClaim is destroyed. The path need not be plugged.
  if (!shared_->claimed.insert(path).second) return nullptr;
  return std::make_unique<LoopbackClaim>(shared_, path);
}

std::shared_ptr<Device> LoopbackTransport::Open(const std::string& path) {
  // Only the connection is copied out under the mutex; the device is built outside it, so
  // attaching to the peer never happens under the shared mutex.
  std::shared_ptr<PeerConnection> connection;
  {
    std::lock_guard lock(shared_->mutex);
    const auto slot = std::find_if(shared_->slots.begin(), shared_->slots.end(),
                                   [&](const Shared::Slot& s) { return s.info.path == path; });
    if (slot == shared_->slots.end()) return nullptr;
    connection = slot->connection;
  }
  // The unplug call holds the shared state weakly, so a device that outlives its transport neither
  // keeps that state alive nor touches it once it is gone.
  std::weak_ptr<Shared> weak = shared_;
  auto device = std::make_shared<LoopbackDevice>(connection, [weak, path] {
    if (auto shared = weak.lock()) shared->Unplug(path);
  });
  std::lock_guard lock(shared_->mutex);
  // The slot may have been unplugged meanwhile. Then no slot records the device, yet it is still
  // returned attached to the peer.
  for (auto& slot : shared_->slots) {
    if (slot.info.path == path) slot.open = device;
  }
  return device;
}

std::unique_ptr<DeviceWatch> LoopbackTransport::Watch(std::function<void(const DeviceEvent&)> callback) {
  return std::make_unique<LoopbackWatch>(shared_, std::move(callback));
}

}  // namespace common::hid
