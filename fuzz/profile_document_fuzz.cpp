// Profile files come from other programs (TOOLS.INI above all): parsing any
// text must not crash, and a rewrite must read back what it wrote. The line
// editor of TOOLS.INI must also give back every byte it did not change.
#include <cstdlib>
#include <string_view>

#include "common/ini/ini_lines.h"
#include "common/ini/profile_document.h"

using common::ini::IniLines;
using common::ini::ProfileDocument;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ProfileDocument document = ProfileDocument::Parse(text);
  document.SetInt("Fuzz/Section", "m_value", 1234);
  const ProfileDocument reread = ProfileDocument::Parse(document.Serialize());
  if (reread.ReadInt("fuzz/section", "M_VALUE", 0) != 1234) std::abort();

  IniLines lines = IniLines::Parse(text);
  if (lines.Text() != text) std::abort();
  lines.SetValue("Fuzz/Section", "m_value", "1234");
  if (IniLines::Parse(lines.Text()).Value("fuzz/section", "M_VALUE") != "1234") std::abort();
  return 0;
}
