#include "common/files/file_lock.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <string>
#include <system_error>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace common::files {

#ifdef _WIN32

namespace {

// FNV-1a over the full path with case folded, as Windows compares names: a
// mutex name has no room for a long path and may not hold a backslash.
std::wstring MutexNameOf(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(file, error);
  if (error) absolute = file;
  std::wstring text = absolute.lexically_normal().native();
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  std::uint64_t hash = 14695981039346656037ull;
  for (const wchar_t c : text) {
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 1099511628211ull;
  }
  std::wstring name = L"Local\\orvik-file-";
  for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 0xF];
  return name;
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& file)
    : handle_(CreateMutexW(nullptr, FALSE, MutexNameOf(file).c_str())) {
  if (handle_ == nullptr) return;
  // A holder that died leaves the mutex abandoned, which hands it to us.
  const DWORD waited = WaitForSingleObject(handle_, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(handle_);
    handle_ = nullptr;
  }
}

FileLock::~FileLock() {
  if (handle_ == nullptr) return;
  ReleaseMutex(handle_);
  CloseHandle(handle_);
}

bool FileLock::held() const { return handle_ != nullptr; }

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
