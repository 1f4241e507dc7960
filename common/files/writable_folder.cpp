#include "common/files/writable_folder.h"

#include <cstring>

#include "common/files/staged_file.h"
#include "common/files/temporary_files.h"
#include "common/files/utf8_path.h"

namespace common::files {

std::string CheckWritableFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder.empty() ? "." : folder, error)) {
    return "no folder " + Utf8Of(folder);
  }
  // The probe is a temporary file like any other, gone when `probe` goes.
  StagedFile probe(folder / "probe");
  if (const int failed = probe.Open(); failed != 0) {
    return "cannot write into " + Utf8Of(folder) + ": " + std::strerror(failed);
  }
  // A check that was killed left its probe: no save will ever claim it.
  RemoveStaleTemporaryFilesOf(folder / "probe");
  return {};
}

}  // namespace common::files
