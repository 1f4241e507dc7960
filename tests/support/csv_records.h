#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The records of a CSV text as a spreadsheet reads them: fields split at
// commas outside double quotes, doubled quotes inside them, records ended by
// CR LF (or LF). nullopt when the text is no whole CSV: an open quote at the
// end, or a last record without its line end (a torn append).
inline std::optional<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  bool ended = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    ended = false;
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      if (!field.empty() && field.back() == '\r') field.pop_back();
      record.push_back(std::move(field));
      field.clear();
      records.push_back(std::move(record));
      record.clear();
      ended = true;
    } else {
      field += c;
    }
  }
  if (quoted || !ended) return std::nullopt;
  return records;
}

}  // namespace test_support
