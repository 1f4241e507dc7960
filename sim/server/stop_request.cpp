/*
 * Sleeps the main thread until a stop is asked for. On Windows, a console handler sets an atomic
 * flag that Wait waits on. On POSIX, the constructor blocks SIGINT and SIGTERM, and threads
 * started later inherit that mask; Wait then takes one of them with sigwait, retrying while
 * sigwait fails.
 */
#include "sim/server/stop_request.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#else
#include <csignal>
#endif

namespace sim {

#ifdef _WIN32

namespace {

// The console handler takes no context, so the request has to live here.
std::atomic<bool> stop_requested{false};

BOOL WINAPI OnConsoleEvent(DWORD) {
  stop_requested = true;
  stop_requested.notify_all();
  // TRUE marks the event as handled, so Ctrl-C does not end the process at once.
  return TRUE;
}

}  // namespace

StopRequest::StopRequest() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

void StopRequest::Wait() { stop_requested.wait(false); }

#else

namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

StopRequest::StopRequest() {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void StopRequest::Wait() {
  const sigset_t signals = StopSignals();
  int received = 0;
  while (sigwait(&signals, &received) != 0) {
  }
}

#endif

}  // namespace sim
