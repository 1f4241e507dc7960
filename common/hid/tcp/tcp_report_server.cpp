#include "common/hid/tcp/tcp_report_server.h"

#include <chrono>
#include <memory>

#include "common/hid/tcp/tcp_hello.h"

namespace common::hid {
namespace {

// After a failed accept (out of file handles, say) the listener stays
// readable; pausing keeps the server from spinning on it.
constexpr std::chrono::milliseconds kAcceptRetryDelay{50};

}  // namespace

// One client's connection. The peer's Host functions share it, so that one
// still running (or kept, against the rules) when the session ends never
// meets a closed or reused handle: the socket closes when the last of them
// lets go.
struct TcpReportServer::Session {
  explicit Session(Socket accepted) : socket(std::move(accepted)) {}

  // The client reads the end of the stream, and the server's own waits on
  // the socket wake: Winsock's do not wake for a shutdown alone.
  void End() {
    socket.Shutdown();
    ended.Wake();
  }

  Socket socket;
  Waker ended;
  std::mutex send_mutex;  // the peer delivers from any thread; reports must not interleave
};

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
  {
    std::lock_guard session_lock(session_mutex_);
    stopped_ = true;
    if (session_) session_->End();
  }
  if (thread_.joinable()) thread_.join();
  listener_.Close();  // later clients are refused rather than left waiting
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
    Socket client = Accept(listener_);
    if (client.valid()) {
      ServeClient(std::move(client));
    } else {
      std::this_thread::sleep_for(kAcceptRetryDelay);
    }
  }
}

void TcpReportServer::ServeClient(Socket client) {
  if (!SendAll(client, EncodeHello(peer_.Identity()), &stop_, send_timeout_)) return;
  const auto session = std::make_shared<Session>(std::move(client));
  {
    std::lock_guard lock(session_mutex_);
    if (stopped_) return;
    session_ = session;
  }
  peer_.Connect({[session, timeout = send_timeout_](const Report& report) {
                   std::lock_guard lock(session->send_mutex);
                   // A report cut short or not taken at all leaves the stream of no use: the
                   // read loop below ends too, and the client sees the device go away.
                   if (!SendAll(session->socket, report, &session->ended, timeout)) session->End();
                 },
                 [session] { session->End(); }});
  Report report;
  while (ReceiveAll(session->socket, report, &session->ended, std::nullopt) == ReceiveResult::kComplete) {
    peer_.FromHost(report);
  }
  // Also wakes a delivery blocked on a client that stopped reading, so that
  // Disconnect does not wait for it.
  session->End();
  {
    std::lock_guard lock(session_mutex_);
    session_.reset();
  }
  peer_.Disconnect();
}

}  // namespace common::hid
