#pragma once

// The system calls under socket.cpp. Each system family brings its headers
// and constants (socket_posix.h, socket_windows.h) and defines the calls
// below in a file of its own (socket_posix.cpp, socket_windows.cpp), which
// CMake picks. Only the socket files include this.

#include <chrono>
#include <optional>
#include <string>

#include "common/hid/tcp/socket.h"

#ifdef _WIN32
#include "common/hid/tcp/socket_windows.h"
#else
#include "common/hid/tcp/socket_posix.h"
#endif

namespace common::hid::system {

int LastError();
bool Interrupted(int code);
bool WouldBlock(int code);
// A non-blocking connect that failed with `code` is still under way.
bool ConnectPending(int code);
int Poll(PollEntry* entries, int count, int timeout_ms);
void CloseNative(NativeSocket handle);
// Every process must start the system's sockets before its first socket call.
void StartSockets();
// Sockets are not inherited by child processes and never raise SIGPIPE.
void KeepPrivate(NativeSocket handle);
void SetBlocking(NativeSocket handle, bool blocking);
// One wait for a non-blocking connect to finish: the number of sockets
// ready, 0 on time-out, negative on an error.
int WaitWritable(NativeSocket handle, std::optional<std::chrono::milliseconds> timeout);
// Why a name could not be resolved, from getaddrinfo's status.
std::string ResolveErrorText(int status);
// Lets a listening socket take its port back while old connections linger.
void ReuseAddress(NativeSocket handle);

// Shared by both families, in socket.cpp.
std::string ErrorText(int code);
int PollTimeout(const std::optional<std::chrono::milliseconds>& timeout);

}  // namespace common::hid::system
