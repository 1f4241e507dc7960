/*
 * Keeps a profile file as a vector of lines. Each line holds its text, its own line end, the kind
 * ReadProfileLine gives it, and where its name sits in the text. A section spans from its header
 * to the next header of any name. A key is the first matching entry in that span. Edits replace or
 * insert single lines through MakeLine, which recomputes the name position each time. Text joins
 * every line's text and end, so untouched lines come back byte for byte.
 */
#include "common/ini/ini_lines.h"

#include <algorithm>

namespace common::ini {

using enum ProfileLine::Kind;

IniLines::Line IniLines::MakeLine(std::string text, std::string end) {
  Line line{std::move(text), std::move(end)};
  const ProfileLine read = ReadProfileLine(line.text);
  line.kind = read.kind;
  if (!read.name.empty()) {
    // The name is a view into line.text, so its offset is taken by pointer difference. Storing the
    // offset rather than the view keeps it valid after the Line is moved or copied.
    line.name_at = static_cast<std::size_t>(read.name.data() - line.text.data());
    line.name_size = read.name.size();
  }
  return line;
}

IniLines IniLines::Parse(std::string_view text, std::string_view newline) {
  IniLines ini;
  ini.newline_ = newline;
  bool newline_seen = false;
  for (const TextLine& line : SplitLines(text)) {
    // The first line ending in "\n" (so "\r\n" or "\n", never a lone "\r") decides how added lines
    // end. A text without one keeps the `newline` argument.
    if (!newline_seen && line.end.ends_with('\n')) {
      ini.newline_ = line.end;
      newline_seen = true;
    }
    ini.lines_.push_back(MakeLine(std::string(line.text), std::string(line.end)));
  }
  return ini;
}

std::string IniLines::Text() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + line.end;
  return text;
}

std::optional<IniLines::Section> IniLines::FindSection(std::string_view name) const {
  const auto is_header = [](const Line& line) { return line.kind == kSection; };
  const auto header =
      std::find_if(lines_.begin(), lines_.end(), [&](const Line& line) { return line.Is(kSection, name); });
  if (header == lines_.end()) return std::nullopt;
  // A repeated header of the same name ends this span, so the later copy's entries are never read.
  const auto end = std::find_if(header + 1, lines_.end(), is_header);
  return Section{static_cast<std::size_t>(header - lines_.begin()), static_cast<std::size_t>(end - lines_.begin())};
}

std::optional<std::size_t> IniLines::FindKey(const Section& section, std::string_view key) const {
  for (std::size_t at = section.header + 1; at < section.end; ++at) {
    if (lines_[at].Is(kEntry, key)) return at;
  }
  return std::nullopt;
}

std::optional<std::string> IniLines::Value(std::string_view section, std::string_view key) const {
  const auto found = FindSection(section);
  if (!found) return std::nullopt;
  const auto line = FindKey(*found, key);
  if (!line) return std::nullopt;
  // The line is read again to get the value, since Line stores only the name's position.
  return std::string(ReadProfileLine(lines_[*line].text).value);
}

void IniLines::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const auto found = FindSection(section);
  if (!found) {
    Insert(lines_.size(), "[" + std::string(section) + "]");
    Insert(lines_.size(), std::string(key) + "=" + std::string(value));
    return;
  }
  if (const auto at = FindKey(*found, key)) {
    Line& line = lines_[*at];
    // The stored spelling of the name is kept: setting "KEY" where the file has "Key=1" writes
    // "Key=" and the new value. Only the value's spacing and quotes are lost.
    line = MakeLine(std::string(line.name()) + "=" + std::string(value), std::move(line.end));
    return;
  }
  std::size_t after = found->header;
  // The new key goes after the section's last entry, not at its end, so blank lines and comments
  // trailing the section stay after it. With no entries it follows the header.
  for (std::size_t at = found->header + 1; at < found->end; ++at) {
    if (lines_[at].kind == kEntry) after = at;
  }
  Insert(after + 1, std::string(key) + "=" + std::string(value));
}

void IniLines::DropRepeats(std::string_view section, std::string_view key) {
  const auto found = FindSection(section);
  if (!found) return;
  const auto first = FindKey(*found, key);
  if (!first) return;
  const auto begin = lines_.begin() + static_cast<std::ptrdiff_t>(*first + 1);
  const auto end = lines_.begin() + static_cast<std::ptrdiff_t>(found->end);
  // Only the span after the first match and before the section's end is compacted. The first entry
  // and every other section stay put.
  lines_.erase(std::remove_if(begin, end, [&](const Line& line) { return line.Is(kEntry, key); }), end);
}

void IniLines::DropUnreadLines() {
  std::erase_if(lines_, [](const Line& line) { return line.kind == kOther; });
}

std::string IniLines::TakeTrailingComments() {
  const auto last = std::find_if(lines_.rbegin(), lines_.rend(),
                                 [](const Line& line) { return line.kind != kBlank && line.kind != kComment; });
  // The base of that reverse iterator is the line after the last kept one. If every line is blank
  // or a comment, it is the beginning and everything is taken.
  const auto trailing = last.base();
  std::string text;
  for (auto line = trailing; line != lines_.end(); ++line) text += line->text + line->end;
  lines_.erase(trailing, lines_.end());
  return text;
}

void IniLines::Insert(std::size_t at, std::string text) {
  // The previous line, if it is the last one and has no end, gets the file's newline first, so the
  // two do not merge in Text.
  if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = newline_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), MakeLine(std::move(text), newline_));
}

}  // namespace common::ini
