#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace common::files {

// Appends one record (a line ending in '\n') to a log that several processes
// may append to at once, as one write under an exclusive lock on the file,
// flushed to the disk before the lock goes: a record is either whole in the
// file or absent, and two records never interleave. `header` opens a file
// that is new or empty. A tail without its line end is what a power loss
// left of an append that never finished; it is cut off first, so no torn
// record stays. Returns an empty string on success, else what went wrong.
std::string AppendRecord(const std::filesystem::path& path, std::string_view header, std::string_view record);

}  // namespace common::files
