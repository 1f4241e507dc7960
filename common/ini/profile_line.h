#pragma once

#include <string_view>
#include <vector>

namespace common::ini {

// One line of a profile (INI) file and the end it carries: "\r\n", "\n", a
// lone "\r", or "" for a last line without one.
struct TextLine {
  std::string_view text;
  std::string_view end;
};

// The lines of `text`, every byte in one of them.
[[nodiscard]] std::vector<TextLine> SplitLines(std::string_view text);

// What a line of a profile file is, by the one set of rules both ways of
// editing a profile read with:
// - blanks are spaces and tabs; names and values lose them at both ends;
// - a line whose first non-blank is ";" or "#" is a comment;
// - "[" ... "]" is a section header, named by what stands between the
//   brackets; what follows "]" is ignored, and a "[" without "]" heads nothing;
// - a line with "=" and something before it is an entry: the key before the
//   first "=", the value after it, which also loses one pair of matching
//   quotes around it;
// - anything else (text without "=") is neither, and is passed over.
struct ProfileLine {
  enum class Kind { kBlank, kComment, kSection, kEntry, kOther };

  Kind kind = Kind::kBlank;
  std::string_view name;   // the section's or the entry's key
  std::string_view value;  // the entry's
};

[[nodiscard]] ProfileLine ReadProfileLine(std::string_view line);

// Section and key names match without regard to case (ASCII only).
[[nodiscard]] bool NamesMatch(std::string_view a, std::string_view b);

}  // namespace common::ini
