#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/hid/report_peer.h"
#include "common/hid/tcp/socket.h"
#include "common/hid/tcp/tcp_address.h"

namespace common::hid {

// Serves one report peer (the simulated adapter) to TCP clients, one client
// at a time, as TcpTransport expects: each client is greeted with a hello
// carrying the peer's identity, then the peer is connected to it, report for
// report, until the client leaves, the peer unplugs itself (the connection is
// closed) or the server stops. A client that connects meanwhile waits in the
// listen queue, without a hello, until the one being served leaves; clients
// give up on such a wait after their own time limit. A client that reads
// nothing for `send_timeout` while the peer has something for it is let go,
// so that the peer never waits on it for good.
class TcpReportServer {
 public:
  explicit TcpReportServer(ReportPeer& peer, std::chrono::milliseconds send_timeout = kDefaultSendTimeout)
      : peer_(peer), send_timeout_(send_timeout) {}
  ~TcpReportServer() { Stop(); }
  TcpReportServer(const TcpReportServer&) = delete;
  TcpReportServer& operator=(const TcpReportServer&) = delete;

  // Starts listening (port 0: on a port the system picks) and serving. False
  // with `error` set when the address cannot be listened on; once only.
  bool Listen(const TcpAddress& address, std::string& error);
  // The port listened on, once Listen succeeded.
  [[nodiscard]] std::uint16_t port() const { return port_; }

  // Disconnects the peer from the client being served and stops listening.
  // Final; also done by destruction.
  void Stop();

 private:
  struct Session;

  void Serve();
  void ServeClient(Socket client);

  ReportPeer& peer_;
  const std::chrono::milliseconds send_timeout_;
  Socket listener_;
  std::uint16_t port_ = 0;
  Waker stop_;
  std::mutex stop_mutex_;  // Stop from two threads joins once
  std::thread thread_;
  std::mutex session_mutex_;
  std::shared_ptr<Session> session_;  // the client being served, if any
  bool stopped_ = false;              // with session_mutex_: no session starts after Stop
};

}  // namespace common::hid
