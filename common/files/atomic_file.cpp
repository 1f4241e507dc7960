#include "common/files/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "common/files/open_file.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace common::files {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

fs::path TemporarySibling(const fs::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  auto name = target.filename().string();
  return target.parent_path() / ("." + name + "." + std::to_string(random() % 1000000000U) + ".tmp");
}

bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

}  // namespace

std::string WriteFileAtomically(const fs::path& path, std::span<const char> bytes) {
  fs::path temporary;
  std::FILE* file = nullptr;
  // "x" refuses an existing name, so two writers never share a temporary file.
  for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
    temporary = TemporarySibling(path);
    file = OpenFile(temporary, "wbx");
    if (file == nullptr && errno != EEXIST) break;
  }
  if (file == nullptr) return ErrnoText("cannot create", temporary);

  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && FlushToDisk(file);
  const bool closed = std::fclose(file) == 0;
  std::error_code error;
  if (!written || !closed) {
    const std::string failure = ErrnoText("cannot write", temporary);
    fs::remove(temporary, error);
    return failure;
  }

  const auto status = fs::status(path, error);
  if (!error && fs::exists(status)) {
    fs::permissions(temporary, status.permissions(), fs::perm_options::replace, error);
  }
  fs::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return "cannot replace " + path.string() + ": " + error.message();
  }
  return {};
}

}  // namespace common::files
