/*
 * Keeps a fixed table of temporary-file paths that a signal or console handler can delete without
 * locks or allocation, and names and reaps temporary files by the writer's process id.
 * TrackTemporaryFile claims a slot, ForgetTemporaryFile frees it, and
 * RemoveTemporaryFilesWhenInterrupted installs the handlers that call RemoveTracked.
 * TemporaryNameFor puts the process id into each name, WriterOf parses it back, and RemoveIfStale
 * deletes a file whose writer no longer runs.
 */
#include "common/files/temporary_files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "common/files/utf8_path.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace common::files {
namespace {

namespace fs = std::filesystem;

// A signal handler can reach no object, so the table lives here. A slot's
// path is written while the slot is not yet ready, and the handler reads
// only ready slots: no lock, no allocation, nothing a handler may not do.
constexpr std::size_t kLongestPath = 4096;
// A slot moves from kFree to kFilling when claimed, from kFilling to kReady once its path and
// terminator are written, and back to kFree when forgotten.
enum SlotState : int { kFree, kFilling, kReady };
struct Slot {
  std::atomic<int> state{kFree};
  std::array<fs::path::value_type, kLongestPath> path{};
};
std::array<Slot, kTrackedFiles> slots;
static_assert(std::atomic<int>::is_always_lock_free);

constexpr std::string_view kSuffix = ".tmp";

void RemoveTracked() {
  for (Slot& slot : slots) {
    // Slots still being filled are skipped, because their path may be half written. Slots are not
    // freed here, since the process ends right after.
    if (slot.state.load() != kReady) continue;
#ifdef _WIN32
    _wunlink(slot.path.data());
#else
    unlink(slot.path.data());
#endif
  }
}

#ifdef _WIN32

BOOL WINAPI OnConsoleEvent(DWORD) {
  RemoveTracked();
  return FALSE;  // the next handler, in the end the system's, ends the process
}

unsigned long long ProcessId() { return GetCurrentProcessId(); }

bool ProcessRuns(unsigned long long id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  // Access denied means the process exists but belongs to someone else, so it counts as running.
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return runs;
}

#else

void OnSignal(int signal_number) {
  RemoveTracked();
  // Restoring the default action and raising the signal again ends the process with the status the
  // signal would have given.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

unsigned long long ProcessId() { return static_cast<unsigned long long>(getpid()); }

// Signal 0 only checks that the process exists; EPERM means it exists under another user.
bool ProcessRuns(unsigned long long id) { return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM; }

#endif

// The writer's process id of a name TemporaryNameFor made, else 0.
unsigned long long WriterOf(const std::string& name) {
  // For ".Custom.CDB.4711-83121.tmp" the core is ".Custom.CDB.4711-83121". The last dash and the
  // dot before it enclose 4711, the id, and 83121 after the dash must parse too, else the result
  // is 0. The dot == 0 check rejects a name with no target part, such as ".4711-5.tmp".
  if (name.size() < 2 || name[0] != '.' || !name.ends_with(kSuffix)) return 0;
  const std::string_view core(name.data(), name.size() - kSuffix.size());
  const auto dash = core.rfind('-');
  const auto dot = core.rfind('.', dash);
  if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0) return 0;
  unsigned long long id = 0;
  unsigned long long unique = 0;
  const auto [id_end, id_error] = std::from_chars(core.data() + dot + 1, core.data() + dash, id);
  const auto [unique_end, unique_error] = std::from_chars(core.data() + dash + 1, core.data() + core.size(), unique);
  if (id_error != std::errc() || id_end != core.data() + dash) return 0;
  if (unique_error != std::errc() || unique_end != core.data() + core.size()) return 0;
  return id;
}

void RemoveIfStale(const fs::directory_entry& entry) {
  std::error_code error;
  if (!entry.is_regular_file(error)) return;
  const unsigned long long writer = WriterOf(Utf8Of(entry.path().filename()));
  // An id of 0 means the file is not ours. This process's own files are kept even when no slot
  // tracks them.
  if (writer != 0 && writer != ProcessId() && !ProcessRuns(writer)) fs::remove(entry.path(), error);
}

}  // namespace

int TrackTemporaryFile(const fs::path& path) {
  const auto& text = path.native();
  // Room is needed for the terminating zero, so a path of kLongestPath units or more is not
  // tracked.
  if (text.size() >= kLongestPath) return -1;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    int expected = kFree;
    // The exchange lets only one thread claim a free slot; the others move on to the next one.
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::copy(text.begin(), text.end(), slots[i].path.begin());
    slots[i].path[text.size()] = 0;
    slots[i].state = kReady;
    return static_cast<int>(i);
  }
  return -1;
}

void ForgetTemporaryFile(int slot) {
  if (slot >= 0 && slot < kTrackedFiles) slots[static_cast<std::size_t>(slot)].state = kFree;
}

void RemoveTemporaryFilesWhenInterrupted() {
#ifdef _WIN32
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
  for (const int signal_number : {SIGINT, SIGTERM}) std::signal(signal_number, OnSignal);
#endif
}

fs::path TemporaryNameFor(const fs::path& target, unsigned long long unique) {
  // Appended piece by piece: GCC 12 mistakes "." + std::string for an overlapping copy.
  std::string name = ".";
  name.append(Utf8Of(target.filename())).append(".").append(std::to_string(ProcessId()));
  name.append("-").append(std::to_string(unique)).append(kSuffix);
  return target.parent_path() / PathFromUtf8(name);
}

void RemoveStaleTemporaryFiles(const fs::path& given, bool recursive) {
  const fs::path folder = given.empty() ? fs::path(".") : given;
  std::error_code error;
  if (recursive) {
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
      RemoveIfStale(*entry);
    }
  } else {
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
      RemoveIfStale(*entry);
    }
  }
}

void RemoveStaleTemporaryFilesOf(const fs::path& target) {
  const std::string prefix = std::string(".").append(Utf8Of(target.filename())).append(".");
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    // For target "a.ini" the prefix is ".a.ini.". In ".a.ini.4711-5.tmp" the next dot starts
    // ".tmp", so that file qualifies; ".a.ini.bak.4711-5.tmp" has an earlier dot and is left
    // alone.
    const std::string name = Utf8Of(entry->path().filename());
    // "a.ini" must not take "a.ini.bak"'s: the rest of the name is the writer's id and a number.
    if (name.starts_with(prefix) && name.find('.', prefix.size()) == name.size() - kSuffix.size()) {
      RemoveIfStale(*entry);
    }
  }
}

}  // namespace common::files
