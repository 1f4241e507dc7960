#pragma once

#include <filesystem>

namespace common::files {

// An advisory lock that programs sharing a file take around each
// read-modify-write of it, so that two saves at once do not lose one's
// change. The file itself cannot carry the lock: a save renames a new file
// over it. On POSIX systems the lock is taken on the file's folder (saves of
// other files there wait too, which costs nothing at their rate), so no file
// is added; Windows cannot lock a folder and takes a named mutex for the
// file's full path instead, which the thread that took it releases. Blocks
// until the lock is free; where it cannot be taken at all the save goes on
// without it.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  [[nodiscard]] bool held() const;

 private:
#ifdef _WIN32
  void* handle_;
#else
  int descriptor_;
#endif
};

}  // namespace common::files
