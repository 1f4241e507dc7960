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
inline constexpr int kSendFlags = 0;

}  // namespace common::hid::system
