/*
 * Moves a freshly extracted tree from a hidden folder beside its target into the target.
 * StagingFolderFor names that folder from the target's own name, and MoveStagedTree consumes it.
 * When the target is absent, one rename of the whole folder is tried first. Otherwise, or when
 * that rename fails, the staged tree is walked entry by entry, each failure becomes one message,
 * and the staging folder is deleted at the end.
 */
#include "installer/core/staged_tree.h"

#include <system_error>

#include "common/files/utf8_path.h"
#include "installer/core/file_times.h"

namespace installer::core {

namespace fs = std::filesystem;

fs::path StagingFolderFor(const fs::path& target) {
  // Appended piece by piece: GCC 12 mistakes "." + std::string for an overlapping copy.
  std::string name = ".";
  name.append(common::files::Utf8Of(target.filename())).append(".staging");
  // For a target "Keil/Acme" the result is "Keil/.Acme.staging", a sibling in the same parent
  // folder.
  return target.parent_path() / common::files::PathFromUtf8(name);
}

std::vector<std::string> MoveStagedTree(const fs::path& staging, const fs::path& target) {
  std::vector<std::string> failures;
  std::error_code error;
  // If the single rename fails, the code falls through to the entry-by-entry walk instead of
  // giving up.
  if (!fs::exists(target, error)) {
    fs::rename(staging, target, error);
    if (!error) return failures;
  }
  // Only a failure of the iteration itself stops the walk. Each entry's own failure goes to
  // `failed`, so one bad entry does not stop the rest.
  for (fs::recursive_directory_iterator entry(staging, error), end; !error && entry != end; entry.increment(error)) {
    const fs::path place = target / fs::relative(entry->path(), staging);
    std::error_code failed;
    if (entry->is_directory(failed)) {
      fs::create_directories(place, failed);
    } else if (IsReadOnlyFile(place)) {
      failures.push_back("cannot write " + common::files::Utf8Of(place) + ": it is read-only; the old file is kept");
      continue;
    } else {
      fs::rename(entry->path(), place, failed);
    }
    if (failed) failures.push_back("cannot write " + common::files::Utf8Of(place) + ": " + failed.message());
  }
  if (error) failures.push_back("cannot read " + common::files::Utf8Of(staging) + ": " + error.message());
  // This reuses `error` after its message was already taken, and a failure here is not reported.
  // Everything still in staging, including copies of kept read-only files, is dropped.
  fs::remove_all(staging, error);
  return failures;
}

}  // namespace installer::core
