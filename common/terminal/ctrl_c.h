#pragma once

namespace common::terminal {

// While it lives, Ctrl-C (SIGINT) and a request to terminate (SIGTERM) no
// longer end the process but are noted, so that a command can end what it
// started with a device first and say where it left it. The handlers it
// replaces come back when it goes.
class CtrlC {
 public:
  CtrlC();
  ~CtrlC();
  CtrlC(const CtrlC&) = delete;
  CtrlC& operator=(const CtrlC&) = delete;

  [[nodiscard]] bool pressed() const;
};

}  // namespace common::terminal
