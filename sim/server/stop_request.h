#pragma once

namespace sim {

// Lets the main thread sleep until the user asks the program to stop: Ctrl-C,
// or SIGINT or SIGTERM on POSIX systems.
class StopRequest {
 public:
  // Create it before starting any other thread: on POSIX systems the stop
  // signals are then blocked in every thread and only Wait receives them.
  StopRequest();
  StopRequest(const StopRequest&) = delete;
  StopRequest& operator=(const StopRequest&) = delete;

  void Wait();
};

}  // namespace sim
