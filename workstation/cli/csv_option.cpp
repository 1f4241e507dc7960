/*
 * Turns the --csv option into a save target and a check made beforehand: a folder gets a free
 * time-stamped file name at each save, and any other path is used as the file itself.
 */
#include "workstation/cli/csv_option.h"

#include <filesystem>

#include "common/files/utf8_path.h"
#include "common/files/writable_folder.h"
#include "workstation/debugger/saved_data_csv.h"

namespace workstation::cli {
namespace {

// The error_code overload makes a missing or unreadable path count as not a folder instead of
// throwing.
bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

debugger::CsvTarget CsvTargetFor(const std::optional<std::string>& csv) {
  if (!csv) return {};
  const std::filesystem::path chosen = common::files::PathFromUtf8(*csv);
  // The folder test is repeated at save time, not when the option is parsed.
  return [chosen](std::chrono::system_clock::time_point now) {
    return IsFolder(chosen) ? debugger::FreeSavedDataPath(chosen, now) : chosen;
  };
}

std::string CsvRefusal(const std::optional<std::string>& csv) {
  if (!csv) return {};
  const std::filesystem::path chosen = common::files::PathFromUtf8(*csv);
  // For a file, its parent folder is the one checked.
  const std::string refusal = common::files::CheckWritableFolder(IsFolder(chosen) ? chosen : chosen.parent_path());
  return refusal.empty() ? refusal : "--csv: " + refusal;
}

}  // namespace workstation::cli
