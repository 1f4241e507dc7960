#include "common/hid/tcp_report_server.h"

#include <chrono>

#include "common/hid/tcp_hello.h"

namespace common::hid {
namespace {

// After a failed accept (out of file handles, say) the listener stays
// readable; pausing keeps the server from spinning on it.
constexpr std::chrono::milliseconds kAcceptRetryDelay{50};

}  // namespace

bool TcpReportServer::Listen(const TcpAddress& address, std::string& error) {
  if (listener_.valid()) {
    error = "already listening";
    return false;
  }
  listener_ = ListenTcp(address.host, address.port, error);
  if (!listener_.valid()) return false;
  port_ = LocalPort(listener_);
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void TcpReportServer::Stop() {
  std::lock_guard lock(stop_mutex_);
  stop_.Wake();
  if (thread_.joinable()) thread_.join();
}

void TcpReportServer::Serve() {
  for (;;) {
    switch (WaitReadable(listener_, &stop_, std::nullopt)) {
      case WaitResult::kReady:
        break;
      case WaitResult::kTimeout:
        continue;
      case WaitResult::kWoken:
      case WaitResult::kError:
        return;
    }
    const Socket client = Accept(listener_);
    if (client.valid()) {
      ServeClient(client);
    } else {
      std::this_thread::sleep_for(kAcceptRetryDelay);
    }
  }
}

void TcpReportServer::ServeClient(const Socket& client) {
  if (!SendAll(client, EncodeHello(peer_.Identity()))) return;

  // The peer delivers from any thread; whole reports must not interleave.
  // The socket stays open until Disconnect has returned, after which the
  // peer calls neither function.
  std::mutex send_mutex;
  peer_.Connect({[&](const Report& report) {
                   std::lock_guard lock(send_mutex);
                   (void)SendAll(client, report);  // a failed send ends the read loop below as well
                 },
                 [&] { client.Shutdown(); }});
  Report report;
  while (ReceiveAll(client, report, &stop_, std::nullopt) == ReceiveResult::kComplete) peer_.FromHost(report);
  // Wakes a delivery blocked on a client that stopped reading, so that
  // Disconnect does not wait for it.
  client.Shutdown();
  peer_.Disconnect();
}

}  // namespace common::hid
