// Any bytes from a report server, as the workstation's TCP transport reads
// them: the hello, then whole reports until the stream ends, each handed to
// the adapter link's dispatch while a transfer of the hello's choosing (its
// reserved bytes pick it) runs. Nothing may crash, and the link must let go
// once the stream has ended.
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "common/hid/tcp/tcp_device.h"
#include "common/hid/tcp/tcp_hello.h"
#include "workstation/link/adapter_link.h"

namespace {

using common::hid::Device;
using common::hid::Report;
using workstation::link::AdapterLink;

// The device the stream stands for; notes when its reads run dry.
class StreamDevice final : public Device {
 public:
  explicit StreamDevice(std::shared_ptr<common::hid::TcpConnection> connection) : device_(std::move(connection)) {}
  bool Write(const Report& report) override { return device_.Write(report); }
  ReadStatus Read(Report& report) override {
    const ReadStatus status = device_.Read(report);
    if (status != ReadStatus::kReport) {
      std::lock_guard lock(mutex_);
      ended_ = true;
      ended_changed_.notify_all();
    }
    return status;
  }
  void Cancel() override { device_.Cancel(); }

  bool WaitForEnd() {
    std::unique_lock lock(mutex_);
    return ended_changed_.wait_for(lock, std::chrono::seconds(20), [this] { return ended_; });
  }

 private:
  common::hid::TcpDevice device_;
  std::mutex mutex_;
  std::condition_variable ended_changed_;
  bool ended_ = false;
};

class StreamTransport final : public common::hid::Transport {
 public:
  StreamTransport(common::hid::DeviceInfo info, std::shared_ptr<StreamDevice> device)
      : info_(std::move(info)), device_(std::move(device)) {}
  std::vector<common::hid::DeviceInfo> Enumerate() override { return {info_}; }
  std::shared_ptr<Device> Open(const std::string& path) override {
    return path == info_.path ? std::exchange(device_, nullptr) : nullptr;
  }
  std::unique_ptr<common::hid::DeviceWatch> Watch(std::function<void(const common::hid::DeviceEvent&)>) override {
    return nullptr;
  }

 private:
  common::hid::DeviceInfo info_;
  std::shared_ptr<StreamDevice> device_;
};

// The programming page's part in a transfer: the image and the buffer read into.
class Page final : public workstation::link::LinkEventSink {
 public:
  AdapterLink* link = nullptr;
  std::vector<std::uint8_t> image = std::vector<std::uint8_t>(0x10000, 0x5A);
  std::vector<std::uint8_t> read_back = std::vector<std::uint8_t>(0x10000, 0xFF);

  void SendLinkStatus(const workstation::link::LinkStatus&) override {
    link->SetTransferTotal(0x400);
    link->SetTransferSource(image);
    link->SetTransferDestination(read_back);
  }
  void PostLinkStatus(const workstation::link::LinkStatus&) override {}
  void PostDebugStatus(const workstation::link::DebugStatus&) override {}
  void ShowMessageBox(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) std::abort();
  common::hid::Socket client(ends[0]);
  // The whole stream waits in the socket before the client reads a byte of it.
  if (send(ends[1], data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) std::abort();
  close(ends[1]);

  common::hid::Hello hello;
  if (common::hid::ReceiveAll(client, hello, nullptr, std::chrono::seconds(1)) != common::hid::ReceiveResult::kComplete)
    return 0;
  auto identity = common::hid::DecodeHello(hello);
  if (!identity) return 0;
  identity->path = "tcp:fuzz:1";
  auto losses = std::make_shared<std::atomic<std::uint64_t>>(0);
  auto device = std::make_shared<StreamDevice>(
      std::make_shared<common::hid::TcpConnection>(std::move(client), *identity, losses));
  StreamTransport transport(*identity, device);

  workstation::shell::WorkstationState state;
  state.IC_type = hello[15] % 14;
  Page page;
  AdapterLink link(transport, state, page, {std::chrono::milliseconds(2), 1});
  page.link = &link;
  link.Discover();
  switch (hello[14] % 6) {
    case 0:
      link.StartFlashWrite();
      break;
    case 1:
      link.StartFlashRead();
      break;
    case 2:
      link.StartEepromWrite();
      break;
    case 3:
      link.StartEepromRead();
      break;
    case 4:
      (void)link.SendDebugResume(hello[15] % 40);
      break;
    default:
      break;
  }
  if (link.is_open() && !device->WaitForEnd()) std::abort();  // the reader never saw the stream end
  return 0;
}
