#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "common/files/utf8_path.h"

namespace test_support {

// A fresh directory per test, removed with everything in it afterwards. Its
// name is Chinese, as the users' folders are, so that every test that writes
// a file also shows that names survive the crossings between UTF-8 text and
// the system's own (on Windows, UTF-16).
class TempDir {
 public:
  TempDir() {
    std::mt19937_64 random{std::random_device{}()};
    path_ =
        std::filesystem::temp_directory_path() / common::files::PathFromUtf8("orvik-测试-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / common::files::PathFromUtf8(name); }

  // The folder, or a name in it, as the UTF-8 text a command line or a
  // message carries.
  std::string Utf8() const { return common::files::Utf8Of(path_); }
  std::string Utf8(std::string_view name) const { return common::files::Utf8Of(*this / name); }

  std::filesystem::path Write(std::string_view name, std::string_view bytes) const {
    const auto file = *this / name;
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sets an environment variable (UTF-8) for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    Set(name, value);
  }
  ~ScopedEnvironment() {
    if (previous_)
      Set(name_, *previous_);
    else
      Unset(name_);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
#ifdef _WIN32
  // Through the wide-character calls, which keep both copies of the
  // environment in step and take any text.
  static std::wstring Wide(std::string_view utf8) { return common::files::PathFromUtf8(utf8).wstring(); }
  static void Set(const char* name, const std::string& value) { _wputenv_s(Wide(name).c_str(), Wide(value).c_str()); }
  static void Unset(const char* name) { _wputenv_s(Wide(name).c_str(), L""); }
#else
  static void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
  static void Unset(const char* name) { unsetenv(name); }
#endif

  const char* name_;
  std::optional<std::string> previous_;
};

}  // namespace test_support
