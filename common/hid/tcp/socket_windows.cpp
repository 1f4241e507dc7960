#include "common/hid/tcp/socket_system.h"

namespace common::hid {
namespace system {

int LastError() { return WSAGetLastError(); }
bool Interrupted(int code) { return code == WSAEINTR; }
bool WouldBlock(int code) { return code == WSAEWOULDBLOCK; }
bool ConnectPending(int code) { return code == WSAEWOULDBLOCK; }
int Poll(PollEntry* entries, int count, int timeout_ms) {
  return WSAPoll(entries, static_cast<ULONG>(count), timeout_ms);
}
void CloseNative(NativeSocket handle) { closesocket(handle); }

void StartSockets() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

void KeepPrivate(NativeSocket) {}

void SetBlocking(NativeSocket handle, bool blocking) {
  u_long non_blocking = blocking ? 0 : 1;
  ioctlsocket(handle, FIONBIO, &non_blocking);
}

int WaitWritable(NativeSocket handle, std::optional<std::chrono::milliseconds> timeout) {
  // WSAPoll does not report a refused connection on older Windows; select does.
  fd_set writable;
  fd_set failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(handle, &writable);
  FD_SET(handle, &failed);
  const auto left = *timeout;
  timeval limit{static_cast<long>(left.count() / 1000), static_cast<long>(left.count() % 1000 * 1000)};
  return select(0, nullptr, &writable, &failed, &limit);
}

std::string ResolveErrorText(int status) { return ErrorText(status); }

// On Windows SO_REUSEADDR would let another program steal the port.
void ReuseAddress(NativeSocket) {}

}  // namespace system

namespace {

constexpr std::chrono::seconds kWakerConnectTimeout{5};  // loopback: only a broken stack takes this long

}  // namespace

// Winsock polls sockets only, so the signal is a connected loopback pair.
Waker::Waker() {
  std::string ignored;
  const Socket listener = ListenTcp("127.0.0.1", 0, ignored);
  if (!listener.valid()) return;
  sender_ = ConnectTcp("127.0.0.1", LocalPort(listener), kWakerConnectTimeout, ignored);
  if (sender_.valid()) receiver_ = Accept(listener);
}

Waker::~Waker() = default;

void Waker::Wake() {
  const char byte = 1;
  send(sender_.handle(), &byte, 1, 0);
}

NativeSocket Waker::handle() const { return receiver_.handle(); }

}  // namespace common::hid
