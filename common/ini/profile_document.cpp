#include "common/ini/profile_document.h"

#include <string>

#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "common/ini/profile_int.h"
#include "common/text/ascii_case.h"
#include "common/text/line_ends.h"

namespace common::ini {
namespace {

#ifdef _WIN32
constexpr bool kNativeCrLf = true;
#else
constexpr bool kNativeCrLf = false;
#endif

bool IsBlankOrComment(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos || line[first] == ';' || line[first] == '#';
}

// The library keeps a comment only when an entry follows it; the block after
// the last entry is therefore cut off before parsing and put back on save.
std::size_t TrailingCommentStart(std::string_view text) {
  std::size_t after_last_entry = 0;
  for (std::size_t line_start = 0; line_start < text.size();) {
    const std::size_t line_end = text.find('\n', line_start);
    const std::size_t next = line_end == std::string_view::npos ? text.size() : line_end + 1;
    if (!IsBlankOrComment(text.substr(line_start, next - line_start))) after_last_entry = next;
    line_start = next;
  }
  return after_last_entry;
}

std::string_view StripOneQuotePair(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

struct ProfileDocument::State {
  CSimpleIniA ini{false, true, false};  // bytes as they are, duplicate keys kept, single-line values
  std::string trailing_comments;
  bool crlf = kNativeCrLf;

  State() { ini.SetSpaces(false); }  // "key=value", as the profile functions write it
};

ProfileDocument::ProfileDocument() : state_(std::make_unique<State>()) {}
ProfileDocument::~ProfileDocument() = default;
ProfileDocument::ProfileDocument(ProfileDocument&&) noexcept = default;
ProfileDocument& ProfileDocument::operator=(ProfileDocument&&) noexcept = default;

ProfileDocument ProfileDocument::Parse(std::string_view text) {
  ProfileDocument document;
  State& state = *document.state_;
  const auto first_line_end = text.find('\n');
  if (first_line_end != std::string_view::npos) {
    state.crlf = first_line_end > 0 && text[first_line_end - 1] == '\r';
  }
  std::string lf_text(text);
  common::text::CrLfToLf(lf_text);
  const std::size_t trailing = TrailingCommentStart(lf_text);
  state.trailing_comments = lf_text.substr(trailing);
  lf_text.resize(trailing);
  state.ini.LoadData(lf_text.data(), lf_text.size());
  return document;
}

std::string ProfileDocument::Serialize() const {
  std::string body;
  state_->ini.Save(body);
  common::text::CrLfToLf(body);
  if (!body.empty() && body.back() != '\n') body += '\n';
  body += state_->trailing_comments;
  return state_->crlf ? common::text::LfToCrLf(body) : body;
}

std::optional<std::string> ProfileDocument::Value(std::string_view section, std::string_view key) const {
  CSimpleIniA::TNamesDepend values;
  if (!state_->ini.GetAllValues(std::string(section).c_str(), std::string(key).c_str(), values) || values.empty()) {
    return std::nullopt;
  }
  values.sort(CSimpleIniA::Entry::LoadOrder());
  return std::string(StripOneQuotePair(values.front().pItem));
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

void ProfileDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string section_name(section);
  std::string key_name(key);
  CSimpleIniA::TNamesDepend keys;
  state_->ini.GetAllKeys(section_name.c_str(), keys);
  for (const auto& existing : keys) {
    if (common::text::EqualsIgnoringCase(existing.pItem, key)) {
      key_name = existing.pItem;  // a copy: replacing the key frees the stored name
      break;
    }
  }
  // Replacing drops later duplicates; they were never read anyway.
  state_->ini.SetValue(section_name.c_str(), key_name.c_str(), std::string(value).c_str(), nullptr, true);
}

void ProfileDocument::SetInt(std::string_view section, std::string_view key, std::int32_t value) {
  SetValue(section, key, std::to_string(value));
}

}  // namespace common::ini
