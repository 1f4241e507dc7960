/*
 * Blocking TCP helpers written once over a system namespace that supplies the platform parts
 * (native close, poll, error codes, blocking mode, writability waits, address reuse); only
 * ErrorText and PollTimeout of that namespace are defined here. Connects, sends and receives turn
 * their timeouts into absolute deadlines on entry, and each poll asks for the time still left, so
 * retries never stretch the total. Sends and receives can also be cut short by a Waker, whose
 * handle is polled beside the socket. Sockets from ConnectTcp and Accept go through KeepPrivate
 * and have Nagle's algorithm off.
 */
#include "common/hid/tcp/socket.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>

#include "common/hid/tcp/socket_system.h"

namespace common::hid {
namespace system {

// system_category maps both errno and Winsock codes to text.
std::string ErrorText(int code) { return std::system_category().message(code); }

// -1 makes the poll wait without limit.
int PollTimeout(const std::optional<std::chrono::milliseconds>& timeout) {
  return timeout ? static_cast<int>(timeout->count()) : -1;
}

}  // namespace system

namespace {

using system::CloseNative;
using system::ErrorText;
using system::Interrupted;
using system::kSendFlags;
using system::kShutdownBoth;
using system::LastError;
using system::Poll;
using system::PollEntry;
using system::PollTimeout;
using system::StartSockets;
using system::WouldBlock;

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

// Length of the queue of finished connections waiting for Accept.
constexpr int kListenBacklog = 8;

// Rounds up so that, for example, 0.4 ms left polls for 1 ms rather than 0 and does not time out
// early; it is zero once the deadline has passed and absent when there is no deadline.
std::optional<std::chrono::milliseconds> Remaining(const Deadline& deadline) {
  if (!deadline) return std::nullopt;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
  return std::max(left, std::chrono::milliseconds(0));
}

// An invalid socket is returned as is, with the reason still in LastError.
Socket NewSocket(int family, int type, int protocol) {
  StartSockets();
  Socket socket(::socket(family, type, protocol));
  if (socket.valid()) system::KeepPrivate(socket.handle());
  return socket;
}

// Reports are small and each one waits for an answer: Nagle's delay would
// hold every one of them back.
void SendAtOnce(const Socket& socket) {
  const int on = 1;
  // The char cast fits Winsock's setsockopt signature.
  setsockopt(socket.handle(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

// Waits for a non-blocking connect to finish.
bool WaitConnected(const Socket& socket, const Deadline& deadline, std::string& error) {
  int ready = 0;
  do {
    // After an interrupt the wait is retried with only the time still left; 0 means timed out, and
    // a positive value means the connect has finished, one way or the other.
    ready = system::WaitWritable(socket.handle(), Remaining(deadline));
  } while (ready < 0 && Interrupted(LastError()));
  if (ready < 0) {
    error = ErrorText(LastError());
    return false;
  }
  if (ready == 0) {
    error = "timed out";
    return false;
  }
  // Writability alone does not mean success: SO_ERROR is zero only if the background connect
  // worked.
  int failure = 0;
  socklen_t length = sizeof failure;
  getsockopt(socket.handle(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&failure), &length);
  if (failure != 0) {
    error = ErrorText(failure);
    return false;
  }
  return true;
}

// An immediate success skips the wait; only a successful socket is made blocking again for the
// other helpers.
bool ConnectBefore(const Socket& socket, const addrinfo& address, const Deadline& deadline, std::string& error) {
  system::SetBlocking(socket.handle(), false);
  if (connect(socket.handle(), address.ai_addr, static_cast<socklen_t>(address.ai_addrlen)) != 0) {
    const int code = LastError();
    const bool pending = system::ConnectPending(code);
    if (!pending) {
      error = ErrorText(code);
      return false;
    }
    if (!WaitConnected(socket, deadline, error)) return false;
  }
  system::SetBlocking(socket.handle(), true);
  return true;
}

// Frees getaddrinfo's list on every return path.
struct AddressListDeleter {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

// An empty host passes null, which means the wildcard address for passive (bind) lookups; on
// failure it returns null with error set.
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
    error = "cannot resolve " + host + ": " + system::ResolveErrorText(status);
    return nullptr;
  }
  return AddressList(found);
}

}  // namespace

// A self-move is skipped so the handle is not closed before it is taken.
Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.Release();
  }
  return *this;
}

// Release marks the socket invalid first, so a repeated Close or the destructor does nothing.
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

// Without a waker, the second entry repeats the socket, but a count of 1 leaves it unpolled; the
// wake is checked first, so it wins when data is ready at the same moment.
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

// Waits and reads until the span is full, putting back together data that arrives in pieces. One
// deadline covers all the pieces: with 100 ms and a first part after 70 ms, the rest has 30 ms. An
// early return does not say how many bytes arrived.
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
      if (Interrupted(code) || WouldBlock(code)) continue;
      return ReceiveResult::kError;
    }
    done += static_cast<std::size_t>(received);
  }
  return ReceiveResult::kComplete;
}

// Polls for room to write before each send, so the deadline and the waker bound the whole call
// even on a blocking socket; partial sends advance done, and an empty span returns true at once.
bool SendAll(const Socket& socket, std::span<const std::uint8_t> bytes, const Waker* waker,
             std::chrono::milliseconds timeout) {
  const Deadline deadline = Clock::now() + timeout;
  PollEntry entries[2] = {{socket.handle(), POLLOUT, 0}, {waker ? waker->handle() : socket.handle(), POLLIN, 0}};
  const int count = waker ? 2 : 1;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const int ready = Poll(entries, count, PollTimeout(Remaining(deadline)));
    if (ready < 0 && Interrupted(LastError())) continue;
    // Zero means the deadline passed while the peer still read nothing.
    if (ready <= 0) return false;
    if (waker && entries[1].revents != 0) return false;
    const auto sent = send(socket.handle(), reinterpret_cast<const char*>(bytes.data() + done),
                           static_cast<int>(bytes.size() - done), kSendFlags);
    if (sent < 0) {
      const int code = LastError();
      // A would-block after readiness, or a signal, goes back to polling.
      if (Interrupted(code) || WouldBlock(code)) continue;
      return false;
    }
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

// A zero timeout makes the poll check without waiting; error or hang-up flags count as closed, and
// otherwise a one-byte peek tells the end of the stream (0) from unread data without taking it.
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

// Each resolved address is tried in turn under one deadline shared by all, and the first
// connection wins.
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
  // The prefix is added only when resolution worked, and error then ends with the last attempt's
  // reason.
  if (addresses) error = "cannot connect to " + host + ":" + std::to_string(port) + ": " + error;
  return {};
}

// Returns the first address that both binds and listens; a socket that fails closes as the loop
// moves on, and error is prefixed as in ConnectTcp.
Socket ListenTcp(const std::string& host, std::uint16_t port, std::string& error) {
  const AddressList addresses = Resolve(host, port, true, error);
  for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
    Socket socket = NewSocket(address->ai_family, address->ai_socktype, address->ai_protocol);
    if (!socket.valid()) {
      error = ErrorText(LastError());
      continue;
    }
    // A restarted server may take its port back while old connections linger.
    // (On Windows the same option would let another program steal the port.)
    system::ReuseAddress(socket.handle());
    if (bind(socket.handle(), address->ai_addr, static_cast<socklen_t>(address->ai_addrlen)) == 0 &&
        listen(socket.handle(), kListenBacklog) == 0) {
      return socket;
    }
    error = ErrorText(LastError());
  }
  if (addresses) error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + error;
  return {};
}

// For example, reports the port the system picked after listening on port 0; returns 0 on failure
// or for other families. memcpy reads the family-specific struct without aliasing.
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
    system::KeepPrivate(socket.handle());
    SendAtOnce(socket);
    return socket;
  }
}

}  // namespace common::hid
