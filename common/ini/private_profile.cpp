/*
 * Each read goes through Load, which reads and parses the whole file; an unreadable file gives the
 * default. Each write goes through Update. Update takes the lock unless a Hold result is alive,
 * then reads and parses, applies the change, serializes and writes atomically.
 */
#include "common/ini/private_profile.h"

#include "common/files/atomic_file.h"
#include "common/files/read_file.h"
#include "common/files/utf8_path.h"

namespace common::ini {

std::optional<ProfileDocument> PrivateProfile::Load() const {
  const auto file = files::ReadWholeFile(path_);
  if (file.status != files::FileContents::Status::kRead) return std::nullopt;
  return ProfileDocument::Parse(file.bytes);
}

// A missing file and an unreadable one both give false, since Load returns a document only when
// the file was read.
bool PrivateProfile::CanOpenForReading() const { return Load().has_value(); }

std::int32_t PrivateProfile::ReadInt(std::string_view section, std::string_view key, std::int32_t default_value) const {
  const auto document = Load();
  return document ? document->ReadInt(section, key, default_value) : default_value;
}

std::string PrivateProfile::ReadString(std::string_view section, std::string_view key,
                                       std::string_view default_value) const {
  const auto document = Load();
  return document ? document->ReadString(section, key, default_value) : std::string(default_value);
}

std::string PrivateProfile::Update(const std::function<void(ProfileDocument&)>& change) {
  // While a Hold result is alive the lock is already held and none is taken. Otherwise this lock
  // lives until Update returns, covering the read through the write.
  const auto lock = held_.expired() ? Hold() : nullptr;
  const auto file = files::ReadWholeFile(path_);
  if (file.status == files::FileContents::Status::kCannotOpen && std::filesystem::exists(path_)) {
    // Rewriting a file we cannot read would throw its contents away.
    return "cannot read " + common::files::Utf8Of(path_);
  }
  ProfileDocument document =
      file.status == files::FileContents::Status::kRead ? ProfileDocument::Parse(file.bytes) : ProfileDocument();
  change(document);
  const std::string text = document.Serialize();
  return files::WriteFileAtomically(path_, text);
}

std::shared_ptr<const files::FileLock> PrivateProfile::Hold() {
  // held_ is weak, so the lock is released when the callers' last copy goes, not by this object.
  auto lock = std::make_shared<const files::FileLock>(path_);
  held_ = lock;
  return lock;
}

std::string PrivateProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  return Update([&](ProfileDocument& document) { document.SetValue(section, key, value); });
}

std::string PrivateProfile::WriteIniInt(std::string_view section, std::string_view key, std::int32_t value) {
  return Update([&](ProfileDocument& document) { document.SetInt(section, key, value); });
}

}  // namespace common::ini
