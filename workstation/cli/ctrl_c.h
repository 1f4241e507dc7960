#pragma once

namespace workstation::cli {

// While it lives, Ctrl-C (SIGINT) no longer ends the process but is noted,
// so that a command can end what it started with the adapter first. The
// handler it replaces comes back when it goes.
class CtrlC {
 public:
  CtrlC();
  ~CtrlC();
  CtrlC(const CtrlC&) = delete;
  CtrlC& operator=(const CtrlC&) = delete;

  [[nodiscard]] bool pressed() const;
};

}  // namespace workstation::cli
