/*
 * Keeps a profile file as a vector of lines, each holding its text and its own line end, so Text
 * gives back the parsed input byte for byte until something is set. Parse splits the text into
 * lines. FindSection and FindKey locate the first matching header and entry, comparing without
 * regard to case. Value reads through them, while SetValue rewrites one line or calls Insert to
 * add lines. Every added line ends with newline_, which is taken from the first line of the parsed
 * text.
 */
#include "installer/core/ini_lines.h"

#include "common/text/ascii_case.h"

namespace installer::core {
namespace {

// Only spaces and tabs count as blanks.
constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // For example, "  a b \t" gives "a b", and a line of nothing but blanks gives an empty view.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::optional<std::string_view> SectionName(std::string_view line) {
  const std::string_view trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  // Without a closing bracket, find returns npos and the rest of the line is taken, so "[Foo"
  // names Foo; text after a closing bracket is ignored.
  return Trimmed(trimmed.substr(1, trimmed.find(']') - 1));
}

// The key of an entry line, as written; nullopt for comments and other lines.
std::optional<std::string_view> KeyOf(std::string_view line) {
  const std::string_view trimmed = Trimmed(line);
  const auto equals = trimmed.find('=');
  // A line with no "=", or one starting with ";", is not an entry.
  if (trimmed.empty() || trimmed.front() == ';' || equals == std::string_view::npos) return std::nullopt;
  return Trimmed(trimmed.substr(0, equals));
}

std::string_view ValueOf(std::string_view line) {
  // Everything after the first "=" is the value, so "k = a=b" gives "a=b".
  std::string_view value = Trimmed(line.substr(line.find('=') + 1));
  // One pair of matching quotes is removed: "\"x\"" gives x, while "\"x'" keeps both marks.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

IniLines IniLines::Parse(std::string_view text) {
  IniLines ini;
  bool first = true;
  while (!text.empty()) {
    const auto newline = text.find('\n');
    Line line;
    // A last line with no newline keeps an empty end, so Text adds none.
    if (newline == std::string_view::npos) {
      line.text = text;
      text = {};
    } else {
      // The CR of a CR LF is stored in the end rather than the text, so names and values never
      // contain it.
      const bool crlf = newline > 0 && text[newline - 1] == '\r';
      line.text = text.substr(0, crlf ? newline - 1 : newline);
      line.end = crlf ? "\r\n" : "\n";
      text.remove_prefix(newline + 1);
      // Only the first line end sets newline_; a text with no newline at all keeps the CR LF
      // default.
      if (first) ini.newline_ = line.end;
      first = false;
    }
    ini.lines_.push_back(std::move(line));
  }
  return ini;
}

std::string IniLines::Text() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + line.end;
  return text;
}

std::optional<IniLines::Section> IniLines::FindSection(std::string_view name) const {
  for (std::size_t header = 0; header < lines_.size(); ++header) {
    const auto found = SectionName(lines_[header].text);
    if (!found || !common::text::EqualsIgnoringCase(*found, name)) continue;
    // A section runs to the next header or the end of the file; later copies of a repeated section
    // are never searched.
    std::size_t end = header + 1;
    while (end < lines_.size() && !SectionName(lines_[end].text)) ++end;
    return Section{header, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniLines::FindKey(const Section& section, std::string_view key) const {
  // The search starts after the header, and the first matching key answers.
  for (std::size_t at = section.header + 1; at < section.end; ++at) {
    const auto found = KeyOf(lines_[at].text);
    if (found && common::text::EqualsIgnoringCase(*found, key)) return at;
  }
  return std::nullopt;
}

std::optional<std::string> IniLines::Value(std::string_view section, std::string_view key) const {
  const auto found = FindSection(section);
  if (!found) return std::nullopt;
  const auto line = FindKey(*found, key);
  if (!line) return std::nullopt;
  return std::string(ValueOf(lines_[*line].text));
}

void IniLines::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const auto found = FindSection(section);
  if (!found) {
    // A missing section is appended at the end, header and entry both.
    Insert(lines_.size(), "[" + std::string(section) + "]");
    Insert(lines_.size(), std::string(key) + "=" + std::string(value));
    return;
  }
  if (const auto line = FindKey(*found, key)) {
    // The key keeps its written spelling, but the old spacing around "=" and any quotes on the old
    // value are not kept.
    lines_[*line].text = std::string(*KeyOf(lines_[*line].text)) + "=" + std::string(value);
    return;
  }
  // With no entries in the section, the new line goes right after the header; otherwise it goes
  // after the last entry, so blank and comment lines that end the section stay below it.
  std::size_t after = found->header;
  for (std::size_t at = found->header + 1; at < found->end; ++at) {
    if (KeyOf(lines_[at].text)) after = at;
  }
  Insert(after + 1, std::string(key) + "=" + std::string(value));
}

void IniLines::Insert(std::size_t at, std::string text) {
  // A last line without a line end gets newline_ first, so the added line does not join onto it.
  if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = newline_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), newline_});
}

}  // namespace installer::core
