#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ini/profile_line.h"

namespace common::ini {

// A profile file edited line by line, as the Windows profile functions edit
// one: a write replaces the one line it changes or adds lines, and every
// other byte stays as it was (blank lines, spacing, lines that are not
// entries, line ends). Lines read by the rules of profile_line.h; the first
// of a repeated section or key answers.
class IniLines {
 public:
  // `newline` ends the lines added to a text without a line feed to copy.
  [[nodiscard]] static IniLines Parse(std::string_view text, std::string_view newline = "\r\n");
  [[nodiscard]] std::string Text() const;
  // How added lines end: as the text's first line that ends in a line feed.
  [[nodiscard]] const std::string& newline() const { return newline_; }

  [[nodiscard]] std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Replaces the key's line (keeping the key's spelling), or adds the key
  // after the last entry of its section, or the section at the end.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes the section's lines that give the key again after its first.
  void DropRepeats(std::string_view section, std::string_view key);
  // Removes the lines a reader passes over: neither blank, comment, section
  // header nor entry.
  void DropUnreadLines();
  // Takes the comments and blank lines after the last line that is neither
  // off the end, and returns them as they stood.
  [[nodiscard]] std::string TakeTrailingComments();

 private:
  struct Line {
    std::string text;
    std::string end;  // "\r\n", "\n", "\r", or "" for a last line without one
    ProfileLine::Kind kind = ProfileLine::Kind::kBlank;
    std::size_t name_at = 0;  // a section's or an entry's name within the text
    std::size_t name_size = 0;

    [[nodiscard]] std::string_view name() const { return std::string_view(text).substr(name_at, name_size); }
    [[nodiscard]] bool Is(ProfileLine::Kind wanted, std::string_view named) const {
      return kind == wanted && NamesMatch(name(), named);
    }
  };
  struct Section {
    std::size_t header;
    std::size_t end;  // one past its last line
  };

  [[nodiscard]] static Line MakeLine(std::string text, std::string end);
  [[nodiscard]] std::optional<Section> FindSection(std::string_view name) const;
  [[nodiscard]] std::optional<std::size_t> FindKey(const Section& section, std::string_view key) const;
  void Insert(std::size_t at, std::string text);

  std::vector<Line> lines_;
  std::string newline_;
};

}  // namespace common::ini
