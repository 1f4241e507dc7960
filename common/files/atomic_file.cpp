/*
 * Writes the bytes to a staged temporary file beside `path`, gives it the mode of any file it
 * replaces, and commits it over `path`. Returns an empty string on success and a message naming
 * the failing step otherwise.
 */
#include "common/files/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/files/staged_file.h"
#include "common/files/temporary_files.h"
#include "common/files/utf8_path.h"

namespace common::files {

std::string WriteFileAtomically(const std::filesystem::path& path, std::span<const char> bytes) {
  StagedFile staged(path);
  if (const int error = staged.Open(); error != 0) {
    return "cannot create a temporary file beside " + Utf8Of(path) + ": " + std::strerror(error);
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), staged.file()) != bytes.size()) {
    return "cannot write " + Utf8Of(staged.temporary()) + ": " + std::strerror(errno);
  }
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // The mode is copied only when `path` already exists. A failed status or permissions call leaves
  // the temporary's own mode and does not stop the commit.
  if (!error && std::filesystem::exists(status)) {
    std::filesystem::permissions(staged.temporary(), status.permissions(), std::filesystem::perm_options::replace,
                                 error);
  }
  std::string failed = staged.Commit(true);
  // A killed writer could not take its temporary file away; the next save does.
  if (failed.empty()) RemoveStaleTemporaryFilesOf(path);
  return failed;
}

}  // namespace common::files
