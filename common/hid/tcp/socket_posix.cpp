/*
 * Implements the socket system calls declared in socket_system.h with POSIX calls, plus a Waker
 * made of a non-blocking pipe. Its read end is what a poll watches next to a socket. Wake writes
 * one byte to the write end, which makes that read end readable. StartSockets has nothing to set
 * up on POSIX.
 */
#include <cerrno>

#include "common/hid/tcp/socket_system.h"

namespace common::hid {
namespace system {

int LastError() { return errno; }
bool Interrupted(int code) { return code == EINTR; }
bool WouldBlock(int code) { return code == EAGAIN || code == EWOULDBLOCK; }
// An interrupted connect carries on in the background on POSIX, so EINTR is treated as pending and
// the outcome is awaited with WaitWritable.
bool ConnectPending(int code) { return code == EINPROGRESS || code == EINTR; }
int Poll(PollEntry* entries, int count, int timeout_ms) {
  return poll(entries, static_cast<nfds_t>(count), timeout_ms);
}
void CloseNative(NativeSocket handle) { close(handle); }
void StartSockets() {}

void KeepPrivate(NativeSocket handle) {
  // FD_CLOEXEC keeps the handle out of programs started with exec. SO_NOSIGPIPE covers systems
  // whose send has no MSG_NOSIGNAL (see kSendFlags).
  fcntl(handle, F_SETFD, FD_CLOEXEC);
#ifdef SO_NOSIGPIPE
  const int on = 1;
  setsockopt(handle, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
}

void SetBlocking(NativeSocket handle, bool blocking) {
  // The current flags are read first so that only O_NONBLOCK changes and every other status flag
  // is kept.
  const int flags = fcntl(handle, F_GETFL, 0);
  fcntl(handle, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

int WaitWritable(NativeSocket handle, std::optional<std::chrono::milliseconds> timeout) {
  PollEntry entry{handle, POLLOUT, 0};
  return Poll(&entry, 1, PollTimeout(timeout));
}

std::string ResolveErrorText(int status) { return gai_strerror(status); }

void ReuseAddress(NativeSocket handle) {
  const int on = 1;
  setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

}  // namespace system

Waker::Waker() {
  int ends[2];
  if (pipe(ends) != 0) return;
  receiver_ = ends[0];
  sender_ = ends[1];
  for (const int end : ends) {
    fcntl(end, F_SETFD, FD_CLOEXEC);
    // Both ends are non-blocking, so Wake on a full pipe fails at once instead of stalling; a full
    // pipe is already readable.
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
  // The result is ignored: a failed write can only mean a full pipe, which already wakes every
  // waiter.
  const auto written = write(sender_, &byte, 1);
  (void)written;
}

NativeSocket Waker::handle() const { return receiver_; }

}  // namespace common::hid
