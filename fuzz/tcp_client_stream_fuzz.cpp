// Any bytes from a report server, as the workstation's TCP transport reads
// them: the hello, then whole reports until the stream ends, each handed to
// the adapter link's dispatch while a transfer of the hello's choosing (its
// reserved bytes pick it) runs. Nothing may crash, and the link must let go
// once the stream has ended. No wait runs out: the transfer's waits end when
// the link goes, which stops them.
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "common/hid/tcp/tcp_device.h"
#include "common/hid/tcp/tcp_hello.h"
#include "workstation/link/adapter_link.h"
#include "workstation/shell/chip_catalogue.h"

namespace {

using common::hid::Device;
using common::hid::Report;
using workstation::link::AdapterLink;

// The device the stream stands for. The reports after the hello reach the
// socket when the link first writes (the command of the transfer under way),
// so that the transfer hears them; then the server stops sending. Notes when
// the reads run dry.
class StreamDevice final : public Device {
 public:
  StreamDevice(std::shared_ptr<common::hid::TcpConnection> connection, int server,
               std::span<const std::uint8_t> reports)
      : device_(std::move(connection)), server_(server), reports_(reports) {}

  bool Write(const Report& report) override {
    const bool written = device_.Write(report);
    SendReports();
    return written;
  }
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

  // Once only; what the link writes meanwhile still finds a reader.
  void SendReports() {
    std::call_once(sent_, [this] {
      if (send(server_, reports_.data(), reports_.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(reports_.size()))
        std::abort();
      shutdown(server_, SHUT_WR);
    });
  }

  bool WaitForEnd() {
    std::unique_lock lock(mutex_);
    return ended_changed_.wait_for(lock, std::chrono::seconds(20), [this] { return ended_; });
  }

 private:
  common::hid::TcpDevice device_;
  const int server_;
  const std::span<const std::uint8_t> reports_;
  std::once_flag sent_;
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

// The programming page's part in a transfer: the image and the buffer read
// into, one pair for all inputs (what a read leaves there changes nothing).
class Page final : public workstation::link::LinkEventSink {
 public:
  AdapterLink* link = nullptr;

  void SendLinkStatus(const workstation::link::LinkStatus&) override {
    static const std::vector<std::uint8_t> image(0x10000, 0x5A);
    static std::vector<std::uint8_t> read_back(0x10000, 0xFF);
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
  const common::hid::Socket server(ends[1]);
  const std::size_t hello_size = std::min(size, common::hid::kHelloSize);
  if (send(ends[1], data, hello_size, MSG_NOSIGNAL) != static_cast<ssize_t>(hello_size)) std::abort();
  if (hello_size < common::hid::kHelloSize) shutdown(ends[1], SHUT_WR);

  common::hid::Hello hello;
  if (common::hid::ReceiveAll(client, hello, nullptr, std::chrono::seconds(1)) != common::hid::ReceiveResult::kComplete)
    return 0;
  auto identity = common::hid::DecodeHello(hello);
  if (!identity) return 0;
  identity->path = "tcp:fuzz:1";
  auto losses = std::make_shared<std::atomic<std::uint64_t>>(0);
  auto device =
      std::make_shared<StreamDevice>(std::make_shared<common::hid::TcpConnection>(std::move(client), *identity, losses),
                                     ends[1], std::span(data + hello_size, size - hello_size));
  StreamTransport transport(*identity, device);

  workstation::shell::WorkstationState state;
  state.IC_type = hello[15] % static_cast<int>(workstation::shell::ChipCatalogue().size());
  Page page;
  // Only a broken chain waits this long: the transfer ends when the link goes.
  AdapterLink link(transport, state, page, {std::chrono::seconds(10), 1});
  page.link = &link;
  link.Discover();
  if (!link.is_open()) return 0;
  // What the hello's reserved byte 14 starts; each but the last writes, which sends the reports.
  using Start = void (*)(AdapterLink&, StreamDevice&, int channels);
  static constexpr Start kStarts[] = {
      [](AdapterLink& l, StreamDevice&, int) { l.StartFlashWrite(); },
      [](AdapterLink& l, StreamDevice&, int) { l.StartFlashRead(); },
      [](AdapterLink& l, StreamDevice&, int) { l.StartEepromWrite(); },
      [](AdapterLink& l, StreamDevice&, int) { l.StartEepromRead(); },
      [](AdapterLink& l, StreamDevice&, int channels) { (void)l.SendDebugResume(channels); },
      [](AdapterLink&, StreamDevice& d, int) { d.SendReports(); },  // only listens
  };
  kStarts[hello[14] % std::size(kStarts)](link, *device, hello[15] % 40);
  if (!device->WaitForEnd()) std::abort();  // the reader never saw the stream end
  return 0;
}
