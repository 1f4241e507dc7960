#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/ini/ini_lines.h"

namespace installer::core {

// An entry Keil reads from TOOLS.INI: keys are the prefix and an index 0-15.
// Keil's file is another program's, so it is edited line by line and keeps
// every other byte (common::ini::IniLines).
struct KeilEntry {
  std::string_view section;
  std::string_view key_prefix;
  std::string value;
};

// The chip database ([UV2] CDB) and the debug driver ([C51] TDRV) of a vendor
// installed below `keil_directory` (as the user wrote it).
[[nodiscard]] std::array<KeilEntry, 2> KeilEntries(std::string_view keil_directory, std::string_view vendor);

// Makes `entry` index 0: nothing when index 0 already holds the value
// (compared exactly, case included); else it goes to the first empty index
// if that is 0, or pushes the entries there up by one, dropping index 15.
// An equal value at another index is not looked for.
void InsertEntry(common::ini::IniLines& ini, const KeilEntry& entry);

// The Keil directory's "TOOLS.ini": a file of that name in any case when one
// is there (Windows would open it), else that name.
[[nodiscard]] std::filesystem::path ToolsIniPath(const std::filesystem::path& keil_directory);

// Inserts the entries into the file at `tools_ini` (created when missing) in
// one rewrite through a temporary file. An empty string, else what failed;
// a file that exists but cannot be read is left alone.
[[nodiscard]] std::string RegisterEntries(const std::filesystem::path& tools_ini,
                                          const std::array<KeilEntry, 2>& entries);

// TOOLS.INI as it was before an install touched it, put back when the
// install fails: Keil must not be left pointing at a driver that is not there.
class ToolsIniSnapshot {
 public:
  explicit ToolsIniSnapshot(std::filesystem::path tools_ini);

  // Whether the file was there (and readable) when the snapshot was taken.
  [[nodiscard]] bool existed() const { return existed_; }
  // The file's bytes back, or no file where there was none; an empty string,
  // else what failed.
  [[nodiscard]] std::string Restore() const;

 private:
  std::filesystem::path path_;
  bool existed_ = false;
  bool readable_ = false;  // a file that could not be read was not touched either
  std::string bytes_;
};

}  // namespace installer::core
