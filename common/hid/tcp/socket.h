#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace common::hid {

// The few blocking TCP calls the report transport and the report server need,
// the same on POSIX and Winsock.

#ifdef _WIN32
using NativeSocket = std::uintptr_t;  // SOCKET, without <winsock2.h> in every includer
#else
using NativeSocket = int;
#endif

// An owned socket, closed on destruction.
class Socket {
 public:
  Socket() = default;
  explicit Socket(NativeSocket handle) : handle_(handle) {}
  ~Socket() { Close(); }
  Socket(Socket&& other) noexcept : handle_(other.Release()) {}
  Socket& operator=(Socket&& other) noexcept;

  [[nodiscard]] bool valid() const { return handle_ != kInvalid; }
  [[nodiscard]] NativeSocket handle() const { return handle_; }

  void Close();
  // Ends both directions but keeps the handle, so that another thread using
  // it never races a reused handle; the far end reads the end of the stream.
  // Whether a wait on it in another thread wakes is the system's choice
  // (Winsock's does not): pair it with a Waker where one must.
  void Shutdown() const;

 private:
  static constexpr NativeSocket kInvalid = static_cast<NativeSocket>(-1);
  NativeSocket Release();

  NativeSocket handle_ = kInvalid;
};

// A one-shot signal that wakes every present and later wait on a socket that
// names it.
class Waker {
 public:
  Waker();
  ~Waker();
  Waker(const Waker&) = delete;
  Waker& operator=(const Waker&) = delete;

  void Wake();
  [[nodiscard]] NativeSocket handle() const;  // what the waits watch

 private:
#ifdef _WIN32
  // Winsock polls sockets only, so the signal is a connected loopback pair.
  Socket receiver_;
  Socket sender_;
#else
  int receiver_ = -1;  // a pipe
  int sender_ = -1;
#endif
};

enum class WaitResult { kReady, kWoken, kTimeout, kError };

// Waits until `socket` has something to read (data, the end of the stream or
// an error), `waker` was woken, or `timeout` passed (no timeout: forever).
[[nodiscard]] WaitResult WaitReadable(const Socket& socket, const Waker* waker,
                                      std::optional<std::chrono::milliseconds> timeout);

enum class ReceiveResult { kComplete, kClosed, kWoken, kTimeout, kError };

// Receives exactly `bytes.size()` bytes. kClosed when the stream ends first;
// `timeout` bounds the whole call.
[[nodiscard]] ReceiveResult ReceiveAll(const Socket& socket, std::span<std::uint8_t> bytes, const Waker* waker,
                                       std::optional<std::chrono::milliseconds> timeout);

// How long a send waits for a far end that reads nothing before it gives
// the connection up: neither side may hang on a peer that stopped reading.
inline constexpr std::chrono::milliseconds kDefaultSendTimeout{2000};

// Sends every byte; false when the connection failed, `waker` was woken or
// `timeout` passed first (the bytes may then be partly sent: the connection
// is no use any more). Never raises SIGPIPE.
[[nodiscard]] bool SendAll(const Socket& socket, std::span<const std::uint8_t> bytes, const Waker* waker,
                           std::chrono::milliseconds timeout);

// Whether the far end closed the connection, without consuming anything.
// Only for a socket no other thread reads.
[[nodiscard]] bool PeerClosed(const Socket& socket);

// A connected socket with Nagle's delay off, or an invalid one with `error`
// set. `timeout` bounds the connection attempt.
[[nodiscard]] Socket ConnectTcp(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                                std::string& error);

// A listening socket (port 0: one the system picks), or an invalid one with
// `error` set.
[[nodiscard]] Socket ListenTcp(const std::string& host, std::uint16_t port, std::string& error);
[[nodiscard]] std::uint16_t LocalPort(const Socket& socket);
// The next waiting client of a listening socket (invalid on failure).
[[nodiscard]] Socket Accept(const Socket& listener);

}  // namespace common::hid
