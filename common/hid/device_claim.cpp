/*
 * Claims a device across processes by taking an exclusive lock on a per-device lock file named
 * after a hash of the device path. On POSIX the lock is an flock on a descriptor the claim keeps
 * open. On Windows it is a handle opened with no sharing. Destroying the claim closes the
 * descriptor or handle, which releases the lock. When the lock file cannot be opened for any other
 * reason, an empty Granted claim is returned rather than a refusal.
 */
#include "common/hid/device_claim.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace common::hid {
namespace {

// FNV-1a: device paths hold characters a file name may not.
std::uint64_t HashOf(std::string_view text) {
  // The 64-bit FNV-1a offset basis and prime. The same path always yields the same name, so every
  // process of the user finds the same file.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::filesystem::path LockFileOf(const std::string& path) {
  std::filesystem::path directory;
  // An unset or empty variable falls back to the temporary directory. If that fails too, the
  // error_code overload leaves directory empty, and the lock file name becomes relative to the
  // working directory.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    directory = runtime;
  } else {
    std::error_code error;
    directory = std::filesystem::temp_directory_path(error);
  }
  // The fixed prefix and suffix plus 16 hex digits take 34 characters, or 35 with the terminator,
  // so 40 never truncates.
  char name[40];
  std::snprintf(name, sizeof name, "orvik-device-%016llx.lock", static_cast<unsigned long long>(HashOf(path)));
  return directory / name;
}

class Granted final : public DeviceClaim {};

#ifdef _WIN32
class LockFileClaim final : public DeviceClaim {
 public:
  explicit LockFileClaim(HANDLE file) : file_(file) {}
  ~LockFileClaim() override { CloseHandle(file_); }

 private:
  HANDLE file_;
};
#else
class LockFileClaim final : public DeviceClaim {
 public:
  explicit LockFileClaim(int fd) : fd_(fd) {}
  ~LockFileClaim() override { close(fd_); }  // the lock goes with the descriptor

 private:
  int fd_;
};
#endif

}  // namespace

std::unique_ptr<DeviceClaim> ClaimAcrossProcesses(const std::string& path) {
  const std::filesystem::path lock_file = LockFileOf(path);
#ifdef _WIN32
  // No sharing: a second open fails while the first handle lives.
  const HANDLE file = CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file != INVALID_HANDLE_VALUE) return std::make_unique<LockFileClaim>(file);
  // Only a sharing violation means another process holds the file; any other failure grants the
  // claim.
  if (GetLastError() == ERROR_SHARING_VIOLATION) return nullptr;
  return std::make_unique<Granted>();
#else
  const int fd = open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return std::make_unique<Granted>();
  // LOCK_NB makes a lock held elsewhere fail at once instead of blocking. On failure the
  // descriptor is closed, so the refused attempt holds nothing.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return std::make_unique<LockFileClaim>(fd);
  close(fd);
  return nullptr;
#endif
}

}  // namespace common::hid
