#include "common/terminal/ctrl_c.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <iterator>

namespace common::terminal {
namespace {

// A signal handler takes no context, so the note has to live here. A
// lock-free atomic may be set from a handler and read from any thread.
std::atomic<bool> ctrl_c_pressed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

using Handler = void (*)(int);
constexpr int kSignals[] = {SIGINT, SIGTERM};
Handler previous_handlers[std::size(kSignals)] = {SIG_DFL, SIG_DFL};

void NoteCtrlC(int) { ctrl_c_pressed = true; }

}  // namespace

CtrlC::CtrlC() {
  ctrl_c_pressed = false;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) previous_handlers[i] = std::signal(kSignals[i], NoteCtrlC);
}

CtrlC::~CtrlC() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    std::signal(kSignals[i], previous_handlers[i] == SIG_ERR ? SIG_DFL : previous_handlers[i]);
  }
}

bool CtrlC::pressed() const { return ctrl_c_pressed; }

}  // namespace common::terminal
