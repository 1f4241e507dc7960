/*
 * Reads a whole file into a string in 64 KiB chunks and stops as soon as the text passes the
 * limit, so an oversized file is never held in full.
 */
#include "common/files/read_file.h"

#include <system_error>

#include "common/files/open_file.h"

namespace common::files {

FileContents ReadWholeFile(const std::filesystem::path& path, std::size_t max_bytes) {
  FileContents contents;
  const FileHandle file(OpenFile(path, "rb"));
  if (!file) return contents;

  std::error_code error;
  const auto size_hint = std::filesystem::file_size(path, error);
  // The size only reserves room. The loop reads until it gets a short chunk, so it is the loop,
  // not this size, that decides what is read.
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
  // After a read error the status stays kCannotOpen, and the partial bytes are dropped.
  if (std::ferror(file.get())) {
    contents.bytes.clear();
    return contents;
  }
  contents.status = FileContents::Status::kRead;
  return contents;
}

}  // namespace common::files
