/*
 * Registers a vendor's chip database and debug driver in Keil's TOOLS.ini and can undo that.
 * KeilEntries builds the two values, and InsertEntry places one at index 0 of its numbered key
 * series. RegisterEntries reads the file, applies both entries to an IniLines copy, and writes it
 * back only when the text changed. A ToolsIniSnapshot taken before that lets Restore put the
 * earlier bytes back, or remove a file that had not existed.
 */
#include "installer/core/tools_ini.h"

#include <system_error>

#include "common/files/atomic_file.h"
#include "common/files/read_file.h"
#include "common/files/utf8_path.h"
#include "common/text/ascii_case.h"
#include "common/text/format.h"

namespace installer::core {
namespace {

namespace fs = std::filesystem;
using common::text::Format;

// Key series run from prefix0 to prefix15. In a full series the value at index 15 is lost.
constexpr int kSlots = 16;
constexpr std::string_view kToolsIni = "TOOLS.ini";

}  // namespace

std::array<KeilEntry, 2> KeilEntries(std::string_view keil_directory, std::string_view vendor) {
  const std::string name(vendor);
  // With vendor "Acme" and keil_directory "C:\Keil", CDB0 becomes Acme\Custom.CDB ("Acme MCU
  // Database"), which is relative, and TDRV0 becomes C:\Keil\Acme\Bin51\MPT51.DLL ("Acme Debug
  // Driver").
  return {KeilEntry{"UV2", "CDB", Format("%s\\Custom.CDB (\"%s MCU Database\")", name, name)},
          KeilEntry{"C51", "TDRV",
                    std::string(keil_directory) + Format("\\%s\\Bin51\\MPT51.DLL (\"%s Debug Driver\")", name, name)}};
}

void InsertEntry(common::ini::IniLines& ini, const KeilEntry& entry) {
  const auto key = [&](int index) { return std::string(entry.key_prefix) + std::to_string(index); };
  const std::string first = ini.Value(entry.section, key(0)).value_or("");
  if (first == entry.value) return;
  // With TDRV0=A, TDRV1=B and TDRV2 missing, the loop writes the new value to 0 carrying A, writes
  // A to 1 carrying B, then writes B to 2. There it finds 2 empty and stops. A missing key reads
  // as empty, so a gap ends the shift and later keys stay as they are.
  std::string carry = entry.value;
  for (int index = 0; index < kSlots; ++index) {
    std::string held = ini.Value(entry.section, key(index)).value_or("");
    ini.SetValue(entry.section, key(index), carry);
    // Leaving the loop after 16 slots discards `carry`, which then holds the old index 15 value.
    if (held.empty()) return;
    carry = std::move(held);
  }
}

fs::path ToolsIniPath(const fs::path& keil_directory) {
  std::error_code error;
  for (fs::directory_iterator entry(keil_directory, error), end; !error && entry != end; entry.increment(error)) {
    // A listing error ends the search, and the default name below is used.
    if (common::text::EqualsIgnoringCase(common::files::Utf8Of(entry->path().filename()), kToolsIni))
      return entry->path();
  }
  return keil_directory / kToolsIni;
}

std::string RegisterEntries(const fs::path& tools_ini, const std::array<KeilEntry, 2>& entries) {
  const auto file = common::files::ReadWholeFile(tools_ini);
  std::error_code error;
  // A missing file reads as empty, so parsing starts from nothing and the file is created. Only a
  // file that exists but cannot be read stops the edit.
  if (file.status != common::files::FileContents::Status::kRead && fs::exists(tools_ini, error)) {
    // Rewriting a file that cannot be read would throw Keil's settings away.
    return "cannot read " + common::files::Utf8Of(tools_ini);
  }
  common::ini::IniLines ini = common::ini::IniLines::Parse(file.bytes);
  for (const KeilEntry& entry : entries) InsertEntry(ini, entry);
  const std::string text = ini.Text();
  // When both entries already sit at index 0, nothing is written and the file keeps its timestamp.
  if (text == file.bytes) return {};
  return common::files::WriteFileAtomically(tools_ini, text);
}

ToolsIniSnapshot::ToolsIniSnapshot(fs::path tools_ini) : path_(std::move(tools_ini)) {
  auto file = common::files::ReadWholeFile(path_);
  std::error_code error;
  readable_ = file.status == common::files::FileContents::Status::kRead;
  // A file that exists but failed to read has existed_ true and readable_ false, and its bytes are
  // not kept.
  existed_ = readable_ || fs::exists(path_, error);
  if (readable_) bytes_ = std::move(file.bytes);
}

std::string ToolsIniSnapshot::Restore() const {
  // A file that could not be read was left alone by RegisterEntries, so there is nothing to put
  // back.
  if (existed_ && !readable_) return {};
  const auto now = common::files::ReadWholeFile(path_);
  if (existed_) {
    // If the current bytes already equal the snapshot, the rewrite is skipped.
    if (now.status == common::files::FileContents::Status::kRead && now.bytes == bytes_) return {};
    return common::files::WriteFileAtomically(path_, bytes_);
  }
  std::error_code error;
  // Removing a path that is already gone sets no error, so a file never created counts as
  // restored.
  fs::remove(path_, error);
  return error ? "cannot remove " + common::files::Utf8Of(path_) + ": " + error.message() : std::string();
}

}  // namespace installer::core
