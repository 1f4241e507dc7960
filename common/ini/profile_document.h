#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace common::ini {

// A private-profile (INI) file in memory (Parameters.ini, a program's
// profile), read the way the Windows profile functions read it and written
// back without losing what they would keep. Reading is IniLines' (the rules
// of profile_line.h): names match without regard to case, the first of a
// repeated section or key answers, values lose surrounding blanks and one
// pair of matching quotes. A rewrite lays the file out anew (one "key=value"
// a line, blank lines between sections) and keeps comments, the order of
// sections and keys, and the file's line ends (CR LF or LF).
class ProfileDocument {
 public:
  ProfileDocument();  // empty, with the platform's line ends
  ~ProfileDocument();
  ProfileDocument(ProfileDocument&&) noexcept;
  ProfileDocument& operator=(ProfileDocument&&) noexcept;

  [[nodiscard]] static ProfileDocument Parse(std::string_view text);
  [[nodiscard]] std::string Serialize() const;

  [[nodiscard]] std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       std::string_view default_value) const;
  [[nodiscard]] std::int32_t ReadInt(std::string_view section, std::string_view key, std::int32_t default_value) const;

  // Replaces the key's value in place (keeping its spelling and position),
  // or adds the key at the end of its section, or the section at the end.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Integers are written as the text of "%d".
  void SetInt(std::string_view section, std::string_view key, std::int32_t value);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace common::ini
