#include "common/ini/profile_document.h"

#include <string>

#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "common/ini/ini_lines.h"
#include "common/ini/profile_int.h"
#include "common/text/line_ends.h"

namespace common::ini {
namespace {

#ifdef _WIN32
constexpr std::string_view kNativeNewline = "\r\n";
#else
constexpr std::string_view kNativeNewline = "\n";
#endif

}  // namespace

struct ProfileDocument::State {
  IniLines body;  // up to the last line that is neither a comment nor blank
  std::string trailing_comments;
};

ProfileDocument::ProfileDocument() : state_(std::make_unique<State>(State{IniLines::Parse({}, kNativeNewline), {}})) {}
ProfileDocument::~ProfileDocument() = default;
ProfileDocument::ProfileDocument(ProfileDocument&&) noexcept = default;
ProfileDocument& ProfileDocument::operator=(ProfileDocument&&) noexcept = default;

ProfileDocument ProfileDocument::Parse(std::string_view text) {
  // The library that lays the file out on a rewrite reads no further than a
  // NUL byte; reading stops there too, so a value written reads back.
  text = text.substr(0, text.find('\0'));
  ProfileDocument document;
  State& state = *document.state_;
  state.body = IniLines::Parse(text, kNativeNewline);
  // Lines a reader passes over are no part of the layout; the library would
  // drop them too, after reading some of them its own way.
  state.body.DropUnreadLines();
  // The library keeps a comment only when an entry follows it: the block
  // after the last entry is set aside and put back on save.
  state.trailing_comments = state.body.TakeTrailingComments();
  common::text::CrLfToLf(state.trailing_comments);
  return document;
}

// The layout is the library's, as the profile functions would leave it: one
// "key=value" a line, blank lines between sections, the comments that
// precede sections and entries.
std::string ProfileDocument::Serialize() const {
  std::string body = state_->body.Text();
  common::text::CrLfToLf(body);
  CSimpleIniA ini{false, true, false};  // bytes as they are, repeated keys kept, single-line values
  ini.SetSpaces(false);
  ini.LoadData(body.data(), body.size());
  std::string text;
  ini.Save(text);
  common::text::CrLfToLf(text);
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += state_->trailing_comments;
  return state_->body.newline() == "\r\n" ? common::text::LfToCrLf(text) : text;
}

std::optional<std::string> ProfileDocument::Value(std::string_view section, std::string_view key) const {
  return state_->body.Value(section, key);
}

std::string ProfileDocument::ReadString(std::string_view section, std::string_view key,
                                        std::string_view default_value) const {
  auto value = Value(section, key);
  return value ? std::move(*value) : std::string(default_value);
}

std::int32_t ProfileDocument::ReadInt(std::string_view section, std::string_view key,
                                      std::int32_t default_value) const {
  const auto value = Value(section, key);
  return value ? ParseProfileInt(*value, default_value) : default_value;
}

// Replacing drops the key's later repeats; they were never read anyway.
void ProfileDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  state_->body.SetValue(section, key, value);
  state_->body.DropRepeats(section, key);
}

void ProfileDocument::SetInt(std::string_view section, std::string_view key, std::int32_t value) {
  SetValue(section, key, std::to_string(value));
}

}  // namespace common::ini
