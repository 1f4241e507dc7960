/*
 * Blocking TCP helpers over POSIX sockets or Winsock: an owning, movable Socket, a Waker that lets
 * another thread interrupt a wait, and functions to connect under a deadline, listen, accept,
 * wait, receive and send. Small helpers in the anonymous namespace hide the platform differences
 * (error codes, poll, close, startup), so the public functions need no #ifdefs. Timeouts become
 * absolute deadlines on entry and are turned back into remaining milliseconds before each poll, so
 * retries never stretch the total. Sockets from ConnectTcp and Accept are close-on-exec where
 * supported and have Nagle's algorithm off.
 */
#include "common/hid/socket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace common::hid {
namespace {

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

// Length of the queue of finished connections waiting for Accept.
constexpr int kListenBacklog = 8;
#ifdef _WIN32
constexpr std::chrono::seconds kWakerConnectTimeout{5};  // loopback: only a broken stack takes this long
#endif

#ifdef _WIN32

using PollEntry = WSAPOLLFD;
constexpr int kShutdownBoth = SD_BOTH;
constexpr int kSendFlags = 0;

// Winsock keeps its error per thread and does not set errno.
int LastError() { return WSAGetLastError(); }
bool Interrupted(int code) { return code == WSAEINTR; }
bool WouldBlock(int code) { return code == WSAEWOULDBLOCK; }
int Poll(PollEntry* entries, int count, int timeout_ms) {
  return WSAPoll(entries, static_cast<ULONG>(count), timeout_ms);
}
void CloseNative(NativeSocket handle) { closesocket(handle); }

// Every process must start Winsock before its first socket call.
void StartSockets() {
  // The function-local static runs WSAStartup once, with thread-safe initialisation, however many
  // sockets are made; its result is not checked here.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

#else

using PollEntry = pollfd;
constexpr int kShutdownBoth = SHUT_RDWR;
#ifdef MSG_NOSIGNAL
// Passed to every send, so writing to a closed connection returns an error instead of raising
// SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;  // SO_NOSIGPIPE is set on every socket instead
#endif

int LastError() { return errno; }
bool Interrupted(int code) { return code == EINTR; }
// EAGAIN and EWOULDBLOCK may be distinct values, so both are checked.
bool WouldBlock(int code) { return code == EAGAIN || code == EWOULDBLOCK; }
int Poll(PollEntry* entries, int count, int timeout_ms) {
  return poll(entries, static_cast<nfds_t>(count), timeout_ms);
}
void CloseNative(NativeSocket handle) { close(handle); }
void StartSockets() {}

#endif

// system_category maps the native codes of each platform, errno or Winsock, to text.
std::string ErrorText(int code) { return std::system_category().message(code); }

// Rounds up so that, for example, 0.4 ms left polls for 1 ms rather than 0 and does not time out
// early; clamped at zero once passed, and no deadline means no limit.
std::optional<std::chrono::milliseconds> Remaining(const Deadline& deadline) {
  if (!deadline) return std::nullopt;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
  return std::max(left, std::chrono::milliseconds(0));
}

// -1 makes poll wait without limit.
int PollTimeout(const std::optional<std::chrono::milliseconds>& timeout) {
  return timeout ? static_cast<int>(timeout->count()) : -1;
}

// Sockets are not inherited by child processes and never raise SIGPIPE.
void KeepPrivate(const Socket& socket) {
#ifndef _WIN32
  fcntl(socket.handle(), F_SETFD, FD_CLOEXEC);
#endif
#ifdef SO_NOSIGPIPE
  const int on = 1;
  setsockopt(socket.handle(), SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
}

// Starts Winsock if needed and applies KeepPrivate; an invalid socket is returned as is, with the
// reason still in LastError.
Socket NewSocket(int family, int type, int protocol) {
  StartSockets();
  Socket socket(::socket(family, type, protocol));
  if (socket.valid()) KeepPrivate(socket);
  return socket;
}

// Reports are small and each one waits for an answer: Nagle's delay would
// hold every one of them back.
void SendAtOnce(const Socket& socket) {
  const int on = 1;
  // The char cast fits Winsock's setsockopt signature.
  setsockopt(socket.handle(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

// ConnectBefore turns blocking off so the connect can be bounded by a deadline, then back on for
// the blocking send and recv calls elsewhere.
void SetBlocking(const Socket& socket, bool blocking) {
#ifdef _WIN32
  u_long non_blocking = blocking ? 0 : 1;
  ioctlsocket(socket.handle(), FIONBIO, &non_blocking);
#else
  // Reads the current flags first so that only O_NONBLOCK changes.
  const int flags = fcntl(socket.handle(), F_GETFL, 0);
  fcntl(socket.handle(), F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
#endif
}

// Waits for a non-blocking connect to finish.
bool WaitConnected(const Socket& socket, const Deadline& deadline, std::string& error) {
  int ready = 0;
  do {
#ifdef _WIN32
    // WSAPoll does not report a refused connection on older Windows; select does.
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket.handle(), &writable);
    FD_SET(socket.handle(), &failed);
    // Dereferences the deadline, so callers must pass one; ConnectTcp always does. For example,
    // 2500 ms becomes 2 s and 500000 µs in the timeval.
    const auto left = *Remaining(deadline);
    timeval limit{static_cast<long>(left.count() / 1000), static_cast<long>(left.count() % 1000 * 1000)};
    // Winsock ignores the first argument; a socket in the failed set means the connect was
    // refused.
    ready = select(0, nullptr, &writable, &failed, &limit);
#else
    PollEntry entry{socket.handle(), POLLOUT, 0};
    ready = Poll(&entry, 1, PollTimeout(Remaining(deadline)));
#endif
  } while (ready < 0 && Interrupted(LastError()));
  if (ready < 0) {
    error = ErrorText(LastError());
    return false;
  }
  if (ready == 0) {
    error = "timed out";
    return false;
  }
  // Being writable does not mean success: SO_ERROR holds the outcome of the background connect,
  // which is zero when it worked.
  int failure = 0;
  socklen_t length = sizeof failure;
  getsockopt(socket.handle(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&failure), &length);
  if (failure != 0) {
    error = ErrorText(failure);
    return false;
  }
  return true;
}

// An immediate success skips the wait; only a successful socket is made blocking again.
bool ConnectBefore(const Socket& socket, const addrinfo& address, const Deadline& deadline, std::string& error) {
  SetBlocking(socket, false);
  if (connect(socket.handle(), address.ai_addr, static_cast<socklen_t>(address.ai_addrlen)) != 0) {
    const int code = LastError();
#ifdef _WIN32
    const bool pending = code == WSAEWOULDBLOCK;
#else
    // An interrupted connect carries on in the background, so EINTR counts as pending.
    const bool pending = code == EINPROGRESS || code == EINTR;
#endif
    if (!pending) {
      error = ErrorText(code);
      return false;
    }
    if (!WaitConnected(socket, deadline, error)) return false;
  }
  SetBlocking(socket, true);
  return true;
}

// Lets AddressList free getaddrinfo's linked list on every return path.
struct AddressListDeleter {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

// Passive lookups give addresses fit for bind, and an empty host passes null, which means the
// wildcard address; on failure it returns null with error set.
AddressList Resolve(const std::string& host, std::uint16_t port, bool passive, std::string& error) {
  StartSockets();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  if (passive) hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int status = getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found);
  if (status != 0) {
#ifdef _WIN32
    error = "cannot resolve " + host + ": " + ErrorText(status);
#else
    error = "cannot resolve " + host + ": " + gai_strerror(status);
#endif
    return nullptr;
  }
  return AddressList(found);
}

}  // namespace

// Closes what this socket held, then takes the other's handle; a self-move is skipped so the
// handle is not closed before it is taken.
Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.Release();
  }
  return *this;
}

// Release marks the socket invalid before the native close, so the destructor or a second Close
// does nothing.
void Socket::Close() {
  if (valid()) CloseNative(Release());
}

void Socket::Shutdown() const {
  if (valid()) shutdown(handle_, kShutdownBoth);
}

NativeSocket Socket::Release() {
  const NativeSocket handle = handle_;
  handle_ = kInvalid;
  return handle;
}

#ifdef _WIN32

// Forms a connected loopback pair from a listener on a system-picked port. The temporary listener
// closes when the constructor returns, and a failure leaves the members invalid, with the error
// text discarded.
Waker::Waker() {
  std::string ignored;
  const Socket listener = ListenTcp("127.0.0.1", 0, ignored);
  if (!listener.valid()) return;
  sender_ = ConnectTcp("127.0.0.1", LocalPort(listener), kWakerConnectTimeout, ignored);
  if (sender_.valid()) receiver_ = Accept(listener);
}

Waker::~Waker() = default;

// Nothing reads the byte back, so the receiver stays readable and later waits also see the wake.
void Waker::Wake() {
  const char byte = 1;
  send(sender_.handle(), &byte, 1, 0);
}

NativeSocket Waker::handle() const { return receiver_.handle(); }

#else

// Both ends are close-on-exec and non-blocking, so Wake never blocks; if pipe fails, both stay at
// -1.
Waker::Waker() {
  int ends[2];
  if (pipe(ends) != 0) return;
  receiver_ = ends[0];
  sender_ = ends[1];
  for (const int end : ends) {
    fcntl(end, F_SETFD, FD_CLOEXEC);
    fcntl(end, F_SETFL, fcntl(end, F_GETFL, 0) | O_NONBLOCK);
  }
}

Waker::~Waker() {
  if (receiver_ >= 0) close(receiver_);
  if (sender_ >= 0) close(sender_);
}

void Waker::Wake() {
  // The pipe is never drained: once woken, it stays readable.
  const char byte = 1;
  // A failed write, such as on a full pipe, is ignored, because a full pipe is already readable.
  const auto written = write(sender_, &byte, 1);
  (void)written;
}

NativeSocket Waker::handle() const { return receiver_; }

#endif

// Without a waker, the second entry repeats the socket, but a count of 1 leaves it unpolled. The
// wake is checked first, so it is reported even when data is ready at the same moment.
WaitResult WaitReadable(const Socket& socket, const Waker* waker, std::optional<std::chrono::milliseconds> timeout) {
  const Deadline deadline = timeout ? Deadline(Clock::now() + *timeout) : std::nullopt;
  PollEntry entries[2] = {{socket.handle(), POLLIN, 0}, {waker ? waker->handle() : socket.handle(), POLLIN, 0}};
  const int count = waker ? 2 : 1;
  for (;;) {
    const int ready = Poll(entries, count, PollTimeout(Remaining(deadline)));
    if (ready < 0 && Interrupted(LastError())) continue;
    if (ready < 0) return WaitResult::kError;
    if (ready == 0) return WaitResult::kTimeout;
    if (waker && entries[1].revents != 0) return WaitResult::kWoken;
    return WaitResult::kReady;
  }
}

// Alternates waits and recv calls until the span is full, so data that arrives in pieces is put
// back together. One deadline covers all the pieces: with 100 ms and a first part after 70 ms, the
// rest must come within 30 ms. An early return does not tell how many bytes arrived, and an empty
// span completes at once.
ReceiveResult ReceiveAll(const Socket& socket, std::span<std::uint8_t> bytes, const Waker* waker,
                         std::optional<std::chrono::milliseconds> timeout) {
  const Deadline deadline = timeout ? Deadline(Clock::now() + *timeout) : std::nullopt;
  std::size_t done = 0;
  while (done < bytes.size()) {
    switch (WaitReadable(socket, waker, Remaining(deadline))) {
      case WaitResult::kReady:
        break;
      case WaitResult::kWoken:
        return ReceiveResult::kWoken;
      case WaitResult::kTimeout:
        return ReceiveResult::kTimeout;
      case WaitResult::kError:
        return ReceiveResult::kError;
    }
    const auto received =
        recv(socket.handle(), reinterpret_cast<char*>(bytes.data() + done), static_cast<int>(bytes.size() - done), 0);
    // Zero from recv is the far end's orderly close, even partway through.
    if (received == 0) return ReceiveResult::kClosed;
    if (received < 0) {
      const int code = LastError();
      // A spurious readiness or a signal goes back to waiting.
      if (Interrupted(code) || WouldBlock(code)) continue;
      return ReceiveResult::kError;
    }
    done += static_cast<std::size_t>(received);
  }
  return ReceiveResult::kComplete;
}

// Advances past partial sends and retries after signals; it has no deadline of its own and returns
// only when every byte is out or send fails.
bool SendAll(const Socket& socket, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto sent = send(socket.handle(), reinterpret_cast<const char*>(bytes.data() + done),
                           static_cast<int>(bytes.size() - done), kSendFlags);
    if (sent < 0) {
      if (Interrupted(LastError())) continue;
      return false;
    }
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

// A zero timeout makes the poll check without waiting; hang-up or error flags answer at once, and
// otherwise a one-byte peek tells the end of the stream (0) from unread data.
bool PeerClosed(const Socket& socket) {
  PollEntry entry{socket.handle(), POLLIN, 0};
  if (Poll(&entry, 1, 0) <= 0) return false;
  if ((entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return true;
  if ((entry.revents & POLLIN) == 0) return false;
  // Readable and nobody else reads it, so the peek cannot block.
  char byte = 0;
  const auto peeked = recv(socket.handle(), &byte, 1, MSG_PEEK);
  // Any failed peek other than would-block also counts as closed.
  return peeked == 0 || (peeked < 0 && !WouldBlock(LastError()));
}

// Tries each resolved address in turn under one shared deadline, so a slow address leaves less
// time for the next; the first connection wins.
Socket ConnectTcp(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout, std::string& error) {
  const Deadline deadline = Clock::now() + timeout;
  // Name lookup is not bounded by the timeout; numeric addresses need none.
  const AddressList addresses = Resolve(host, port, false, error);
  for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
    Socket socket = NewSocket(address->ai_family, address->ai_socktype, address->ai_protocol);
    if (!socket.valid()) {
      error = ErrorText(LastError());
      continue;
    }
    if (ConnectBefore(socket, *address, deadline, error)) {
      SendAtOnce(socket);
      return socket;
    }
  }
  // The prefix is added only when resolution worked; otherwise Resolve's message stands, and error
  // ends with the last attempt's reason.
  if (addresses) error = "cannot connect to " + host + ":" + std::to_string(port) + ": " + error;
  return {};
}

// Returns the first address that both binds and listens; an empty host gives wildcard addresses.
Socket ListenTcp(const std::string& host, std::uint16_t port, std::string& error) {
  const AddressList addresses = Resolve(host, port, true, error);
  for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
    Socket socket = NewSocket(address->ai_family, address->ai_socktype, address->ai_protocol);
    if (!socket.valid()) {
      error = ErrorText(LastError());
      continue;
    }
#ifndef _WIN32
    // A restarted server may take its port back while old connections linger.
    // (On Windows the same option would let another program steal the port.)
    const int on = 1;
    setsockopt(socket.handle(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
#endif
    if (bind(socket.handle(), address->ai_addr, static_cast<socklen_t>(address->ai_addrlen)) == 0 &&
        listen(socket.handle(), kListenBacklog) == 0) {
      return socket;
    }
    // The failed socket closes when the loop moves on to the next address.
    error = ErrorText(LastError());
  }
  if (addresses) error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + error;
  return {};
}

// Useful after listening on port 0; returns 0 on failure or for families other than IPv4 and IPv6.
// memcpy reads the family-specific struct without aliasing the storage.
std::uint16_t LocalPort(const Socket& socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(socket.handle(), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  if (address.ss_family == AF_INET) {
    sockaddr_in ipv4;
    std::memcpy(&ipv4, &address, sizeof ipv4);
    return ntohs(ipv4.sin_port);
  }
  if (address.ss_family == AF_INET6) {
    sockaddr_in6 ipv6;
    std::memcpy(&ipv6, &address, sizeof ipv6);
    return ntohs(ipv6.sin6_port);
  }
  return 0;
}

// Retries when a signal interrupts the call; on any other failure it returns the invalid socket,
// with the reason in LastError.
Socket Accept(const Socket& listener) {
  for (;;) {
    Socket socket(accept(listener.handle(), nullptr, nullptr));
    if (!socket.valid()) {
      if (Interrupted(LastError())) continue;
      return socket;
    }
    KeepPrivate(socket);
    SendAtOnce(socket);
    return socket;
  }
}

}  // namespace common::hid
