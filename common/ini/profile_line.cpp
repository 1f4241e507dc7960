/*
 * Splits text into lines, each keeping its end. Classifies one line as blank, comment, section
 * header, entry or other, with name and value as views into that line.
 */
#include "common/ini/profile_line.h"

#include "common/text/ascii_case.h"

namespace common::ini {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view WithoutQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    // Only one matching pair is removed: "'x'" gives x, while "\"x'" and a lone quote are kept.
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back({text, {}});
      break;
    }
    // "\r\n" counts as one two-byte end; a lone "\r" or "\n" is one byte. So "a\r\rb" gives the
    // lines "a", "" and "b".
    const std::size_t end_size = text.substr(end, 2) == "\r\n" ? 2 : 1;
    lines.push_back({text.substr(0, end), text.substr(end, end_size)});
    text.remove_prefix(end + end_size);
  }
  return lines;
}

ProfileLine ReadProfileLine(std::string_view line) {
  using enum ProfileLine::Kind;
  const std::string_view trimmed = Trimmed(line);
  if (trimmed.empty()) return {kBlank, {}, {}};
  if (trimmed.front() == ';' || trimmed.front() == '#') return {kComment, {}, {}};
  if (trimmed.front() == '[') {
    const auto close = trimmed.find(']');
    if (close == std::string_view::npos) return {kOther, {}, {}};
    // Text after the closing bracket is ignored, and "[]" still reads as a section header with an
    // empty name.
    return {kSection, Trimmed(trimmed.substr(1, close - 1)), {}};
  }
  const auto equals = trimmed.find('=');
  if (equals == std::string_view::npos) return {kOther, {}, {}};
  const std::string_view key = Trimmed(trimmed.substr(0, equals));
  if (key.empty()) return {kOther, {}, {}};
  // The value is everything after the first "=", so "a=b=c" gives key a and value b=c.
  return {kEntry, key, WithoutQuotes(Trimmed(trimmed.substr(equals + 1)))};
}

bool NamesMatch(std::string_view a, std::string_view b) { return common::text::EqualsIgnoringCase(a, b); }

}  // namespace common::ini
