#include "workstation/cli/ctrl_c.h"

#include <atomic>
#include <csignal>

namespace workstation::cli {
namespace {

// A signal handler takes no context, so the note has to live here. A
// lock-free atomic may be set from a handler and read from any thread.
std::atomic<bool> ctrl_c_pressed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

using Handler = void (*)(int);
Handler previous_handler = SIG_DFL;

void NoteCtrlC(int) { ctrl_c_pressed = true; }

}  // namespace

CtrlC::CtrlC() {
  ctrl_c_pressed = false;
  previous_handler = std::signal(SIGINT, NoteCtrlC);
}

CtrlC::~CtrlC() { std::signal(SIGINT, previous_handler == SIG_ERR ? SIG_DFL : previous_handler); }

bool CtrlC::pressed() const { return ctrl_c_pressed; }

}  // namespace workstation::cli
