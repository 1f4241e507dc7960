/*
 * Splits a filter text on '|' into alternating description and pattern fields, then splits each
 * pattern field on ';'. Parsing stops at the first pair whose pattern list is empty. For example,
 * "Save Files (*.vx)|*.vx||" yields one pair, and the trailing "|" parses as an empty pair that
 * ends it.
 */
#include "workstation/images/file_dialogs.h"

namespace workstation::images {

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
  const auto next_field = [&filter] {
    const std::size_t bar = filter.find('|');
    const std::string_view field = filter.substr(0, bar);
    // With no bar left, the whole rest is the field and the text becomes empty.
    filter = bar == std::string_view::npos ? std::string_view() : filter.substr(bar + 1);
    return field;
  };
  std::vector<FileFilter> filters;
  while (!filter.empty()) {
    FileFilter parsed{std::string(next_field()), {}};
    std::string_view patterns = next_field();
    while (!patterns.empty()) {
      const std::size_t semicolon = patterns.find(';');
      // An empty pattern, as from ";;" or a leading ';', is skipped.
      if (semicolon != 0) parsed.patterns.emplace_back(patterns.substr(0, semicolon));
      patterns = semicolon == std::string_view::npos ? std::string_view() : patterns.substr(semicolon + 1);
    }
    if (parsed.patterns.empty()) break;
    filters.push_back(std::move(parsed));
  }
  return filters;
}

}  // namespace workstation::images
