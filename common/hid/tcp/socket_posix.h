#pragma once

// The POSIX socket headers and constants socket.cpp uses.

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace common::hid::system {

using PollEntry = pollfd;
inline constexpr int kShutdownBoth = SHUT_RDWR;
// A send never blocks: SendAll waits for room itself, within its time limit.
#ifdef MSG_NOSIGNAL
inline constexpr int kSendFlags = MSG_NOSIGNAL | MSG_DONTWAIT;
#else
inline constexpr int kSendFlags = MSG_DONTWAIT;  // SO_NOSIGPIPE is set on every socket instead
#endif

}  // namespace common::hid::system
