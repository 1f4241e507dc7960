#include "common/files/file_lock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace common::files {

#ifdef _WIN32

namespace {

std::filesystem::path CompanionOf(const std::filesystem::path& file) {
  return file.parent_path() / ("." + file.filename().string() + ".lock");
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& file)
    : handle_(CreateFileW(CompanionOf(file).c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_HIDDEN, nullptr)) {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  OVERLAPPED whole{};
  if (!LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
}

FileLock::~FileLock() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);  // closing releases the lock
}

bool FileLock::held() const { return handle_ != INVALID_HANDLE_VALUE; }

#else

FileLock::FileLock(const std::filesystem::path& file)
    : descriptor_(
          open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (descriptor_ < 0) return;
  int locked;
  do {
    locked = flock(descriptor_, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    close(descriptor_);
    descriptor_ = -1;
  }
}

FileLock::~FileLock() {
  if (descriptor_ >= 0) close(descriptor_);  // closing releases the lock
}

bool FileLock::held() const { return descriptor_ >= 0; }

#endif

}  // namespace common::files
