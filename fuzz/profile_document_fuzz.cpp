// Profile files come from other programs (TOOLS.INI above all): parsing any
// text must not crash, and a rewrite must read back what it wrote.
#include <cstdlib>
#include <string_view>

#include "common/ini/profile_document.h"

using common::ini::ProfileDocument;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ProfileDocument document = ProfileDocument::Parse(text);
  document.SetInt("Fuzz/Section", "m_value", 1234);
  const ProfileDocument reread = ProfileDocument::Parse(document.Serialize());
  if (reread.ReadInt("fuzz/section", "M_VALUE", 0) != 1234) std::abort();
  return 0;
}
