#include "common/files/read_file.h"

#include <cstdio>
#include <memory>
#include <system_error>

namespace common::files {

FileContents ReadWholeFile(const std::filesystem::path& path, std::size_t max_bytes) {
  FileContents contents;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return contents;

  std::error_code error;
  const auto size_hint = std::filesystem::file_size(path, error);
  if (!error && size_hint <= max_bytes) contents.bytes.reserve(static_cast<std::size_t>(size_hint));

  char chunk[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    contents.bytes.append(chunk, got);
    if (contents.bytes.size() > max_bytes) {
      contents.status = FileContents::Status::kTooLarge;
      contents.bytes.clear();
      return contents;
    }
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file.get())) {
    contents.bytes.clear();
    return contents;
  }
  contents.status = FileContents::Status::kRead;
  return contents;
}

}  // namespace common::files
