// Any TOOLS.INI: read and written back unchanged it is the same bytes, the
// entries land at index 0 where a reader finds them, and registering them
// a second time changes nothing.
#include <cstdlib>
#include <string_view>

#include "common/ini/ini_lines.h"
#include "installer/core/tools_ini.h"

using installer::core::InsertEntry;
using installer::core::KeilEntries;
using installer::core::KeilEntry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  common::ini::IniLines ini = common::ini::IniLines::Parse(text);
  if (ini.Text() != text) std::abort();

  const auto entries = KeilEntries("C:\\Keil_v5", "Orvik");
  for (const KeilEntry& entry : entries) InsertEntry(ini, entry);
  for (const KeilEntry& entry : entries) {
    if (ini.Value(entry.section, std::string(entry.key_prefix) + "0") != entry.value) std::abort();
  }
  const std::string registered = ini.Text();
  for (const KeilEntry& entry : entries) InsertEntry(ini, entry);
  if (ini.Text() != registered) std::abort();
  return 0;
}
