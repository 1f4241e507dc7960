#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/files/file_lock.h"
#include "common/ini/profile_document.h"

namespace common::ini {

// One profile file on disk (Parameters.ini, TOOLS.INI, a program profile).
// Like the platform's profile functions, every call reads the file afresh
// and every write rewrites it, so two programs sharing a file see each
// other's changes; a write goes through a temporary file and a rename, so a
// crash never leaves a half-written file, and holds an advisory lock from
// its read to its rename, so two programs saving at once keep both changes.
class PrivateProfile {
 public:
  explicit PrivateProfile(std::filesystem::path path) : path_(std::move(path)) {}

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  // Whether the file exists and can be read; a missing file is not an error,
  // every read then gives its default.
  [[nodiscard]] bool CanOpenForReading() const;
  [[nodiscard]] std::optional<ProfileDocument> Load() const;

  [[nodiscard]] std::int32_t ReadInt(std::string_view section, std::string_view key, std::int32_t default_value) const;
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       std::string_view default_value) const;

  // Each returns an empty string on success, else what went wrong.
  std::string WriteString(std::string_view section, std::string_view key, std::string_view value);
  std::string WriteIniInt(std::string_view section, std::string_view key, std::int32_t value);
  // Several changes in one rewrite (a page's save button writes dozens of keys).
  std::string Update(const std::function<void(ProfileDocument&)>& change);

  // Holds the file's lock across several reads and a write that depends on
  // them (a page loaded, changed and saved) until the result goes; the
  // writes of this object meanwhile do not lock again. The lock covers the
  // file's folder: meanwhile no other object may save a file there, or it
  // would wait for this one forever.
  [[nodiscard]] std::shared_ptr<const files::FileLock> Hold();

 private:
  std::filesystem::path path_;
  std::weak_ptr<const files::FileLock> held_;
};

}  // namespace common::ini
