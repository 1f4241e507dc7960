#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace common::files {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// fopen for any path: on Windows through the wide-character call, so file
// names in Chinese open whatever the ANSI code page is.
[[nodiscard]] inline std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  const std::string narrow(mode);
  return _wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

}  // namespace common::files
