#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace installer::core {

// A profile file edited line by line, as the Windows profile functions edit
// one: a write replaces the one line it changes or adds lines, and every
// other byte stays as it was (blank lines, spacing, lines that are not
// entries, line ends). Keil's TOOLS.INI is another program's file, so it
// gets this rather than common::ini's rewrite, which reflows blank lines and
// spacing. Reading follows the same rules: section and key names ignore
// case, the first of a repeated key or section answers, blanks around names
// and values and one pair of quotes around a value are dropped, and lines
// starting with ";" are comments.
class IniLines {
 public:
  [[nodiscard]] static IniLines Parse(std::string_view text);
  [[nodiscard]] std::string Text() const;

  [[nodiscard]] std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Replaces the key's line (keeping the key's spelling), or adds the key
  // after the last entry of its section, or the section at the end. Added
  // lines end as the file's first line does (CR LF in a new file: TOOLS.INI
  // belongs to a Windows program).
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

 private:
  struct Line {
    std::string text;
    std::string end;  // "\r\n", "\n", or "" for a last line without one
  };
  struct Section {
    std::size_t header;
    std::size_t end;  // one past its last line
  };

  [[nodiscard]] std::optional<Section> FindSection(std::string_view name) const;
  [[nodiscard]] std::optional<std::size_t> FindKey(const Section& section, std::string_view key) const;
  void Insert(std::size_t at, std::string text);

  std::vector<Line> lines_;
  std::string newline_ = "\r\n";
};

}  // namespace installer::core
