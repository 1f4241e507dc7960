/*
 * Stages a file under a unique hidden temporary name that is registered with the interruption
 * cleanup, and moves it over the target on Commit. Open picks the name, Commit flushes, closes and
 * renames, and the destructor removes a temporary that was never committed.
 */
#include "common/files/staged_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "common/files/temporary_files.h"
#include "common/files/utf8_path.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace common::files {
namespace {

namespace fs = std::filesystem;

// fflush hands the stdio buffer to the system; fsync or _commit then forces it onto the disk.
bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

}  // namespace

StagedFile::StagedFile(fs::path target) : target_(std::move(target)) {}

StagedFile::~StagedFile() {
  if (temporary_.empty()) return;
  // The file is closed before removal, so it is not deleted while still open.
  file_.reset();
  std::error_code ignored;
  fs::remove(temporary_, ignored);
  ForgetTemporaryFile(tracked_);
}

int StagedFile::Open() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  // "x" refuses an existing name, so two writers never share a temporary file.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Up to 16 random numbers below one billion are tried. Only EEXIST leads to another try; any
    // other error is returned at once.
    const fs::path candidate = TemporaryNameFor(target_, random() % 1000000000U);
    file_.reset(OpenFile(candidate, "wbx"));
    if (file_) {
      temporary_ = candidate;
      tracked_ = TrackTemporaryFile(candidate);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

std::string StagedFile::Commit(bool durable) {
  // Released so that file_ does not close it again. fclose runs even after a failed flush, and
  // both must succeed.
  std::FILE* file = file_.release();
  bool written = durable ? FlushToDisk(file) : std::fflush(file) == 0;
  written = std::fclose(file) == 0 && written;
  std::string failure;
  std::error_code error;
  if (!written) {
    failure = "cannot write " + Utf8Of(temporary_) + ": " + std::strerror(errno);
  } else {
    fs::rename(temporary_, target_, error);
    if (error) failure = "cannot replace " + Utf8Of(target_) + ": " + error.message();
  }
  if (!failure.empty()) fs::remove(temporary_, error);
  ForgetTemporaryFile(tracked_);
  // Cleared so that the destructor has nothing left to do.
  temporary_.clear();
  return failure;
}

}  // namespace common::files
