/*
 * Appends newline-terminated records to a shared log under an exclusive whole-file lock, with one
 * implementation for Windows and one for POSIX. Each append locks the file, finds where the last
 * complete line ends with WholeLinesEnd, cuts any torn tail there, writes the header if the file
 * is now empty and then the record, flushes to the disk and unlocks. Failures come back as text
 * built by LastError or ErrnoText.
 */
#include "common/files/record_append.h"

#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace common::files {

#ifdef _WIN32

namespace {

// Reads GetLastError first, so callers must build the message before any other call that could
// overwrite it.
std::string LastError(std::string_view what) {
  return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")";
}

// Where the last whole line ends: the size a torn tail is cut back to.
LONGLONG WholeLinesEnd(HANDLE file, LONGLONG size) {
  char byte = 0;
  // Scans backward a byte at a time. A failed seek or read returns size, so nothing is cut.
  for (LONGLONG at = size; at > 0; --at) {
    LARGE_INTEGER position;
    position.QuadPart = at - 1;
    DWORD read = 0;
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !ReadFile(file, &byte, 1, &read, nullptr) ||
        read != 1) {
      return size;
    }
    if (byte == '\n') return at;
  }
  return 0;
}

}  // namespace

std::string AppendRecord(const std::filesystem::path& path, std::string_view header, std::string_view record) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError("open");
  OVERLAPPED whole{};
  // Offset 0 with both length halves at MAXDWORD covers the whole file, and the call blocks until
  // other appenders release it.
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    // The message is built before CloseHandle, which may change the last error.
    const std::string error = LastError("lock");
    CloseHandle(file);
    return error;
  }
  std::string error;
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  LARGE_INTEGER end;
  end.QuadPart = WholeLinesEnd(file, size.QuadPart);
  if (!SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) error = LastError("truncate");
  // After truncation the file pointer stands at the new end, so the write lands there. The header
  // is added only when nothing whole remained.
  std::string text = end.QuadPart == 0 ? std::string(header) : std::string();
  text += record;
  DWORD written = 0;
  if (error.empty() &&
      (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written != text.size())) {
    error = LastError("write");
  }
  if (error.empty() && !FlushFileBuffers(file)) error = LastError("flush");
  UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(file);
  return error;
}

#else

namespace {

std::string ErrnoText(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// Where the last whole line ends: the size a torn tail is cut back to.
off_t WholeLinesEnd(int descriptor, off_t size) {
  char block[512];
  // Reads 512-byte blocks backward. For "h\nab\ncd" (size 7) the newline at offset 4 gives 5,
  // which cuts "cd". With no newline anywhere the result is 0, so the file is emptied and takes
  // the header again.
  for (off_t end = size; end > 0;) {
    const off_t start = end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
    const ssize_t got = pread(descriptor, block, static_cast<std::size_t>(end - start), start);
    if (got != end - start) return size;  // unreadable: leave the file as it is
    for (ssize_t i = got; i > 0; --i) {
      if (block[i - 1] == '\n') return start + i;
    }
    end = start;
  }
  return 0;
}

bool WriteWhole(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    // Retries on EINTR and continues after partial writes. A zero-byte write counts as failure, so
    // the loop cannot spin.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string AppendRecord(const std::filesystem::path& path, std::string_view header, std::string_view record) {
  // O_APPEND sends every write to the current end, including an end that ftruncate has just moved.
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (descriptor < 0) return ErrnoText("open");
  int locked;
  do {
    locked = flock(descriptor, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  std::string error;
  struct stat status {};
  if (locked != 0) {
    error = ErrnoText("lock");
  } else if (fstat(descriptor, &status) != 0) {
    error = ErrnoText("stat");
  }
  off_t end = status.st_size;
  if (error.empty()) {
    end = WholeLinesEnd(descriptor, status.st_size);
    if (end != status.st_size && ftruncate(descriptor, end) != 0) error = ErrnoText("truncate");
  }
  if (error.empty()) {
    // One write: the lock keeps other appenders out, and a process killed
    // meanwhile leaves a tail without its line end, which the next append cuts.
    std::string text = end == 0 ? std::string(header) : std::string();
    text += record;
    if (!WriteWhole(descriptor, text)) {
      error = ErrnoText("write");
    } else if (fdatasync(descriptor) != 0) {
      error = ErrnoText("sync");
    }
  }
  close(descriptor);  // releases the lock
  return error;
}

#endif

}  // namespace common::files
