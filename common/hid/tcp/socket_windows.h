#pragma once

// The Winsock headers and constants socket.cpp uses.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>

namespace common::hid::system {

using PollEntry = WSAPOLLFD;
inline constexpr int kShutdownBoth = SD_BOTH;
// Winsock has no per-call non-blocking flag; a report is far smaller than
// the room a writable socket has, so a send after the wait does not block.
inline constexpr int kSendFlags = 0;

}  // namespace common::hid::system
