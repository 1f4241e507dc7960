#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/files/open_file.h"

namespace parcelor {

// A file written under a temporary name beside its target and renamed over
// the target only when complete: until Commit, whatever lay at the target
// stays as it was, and a StagedFile dropped without Commit removes its
// temporary file. For files too big to hold in memory, which
// common::files::WriteFileAtomically would need.
class StagedFile {
 public:
  explicit StagedFile(std::filesystem::path target);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Creates the temporary file; 0, else the system's error code.
  [[nodiscard]] int Open();
  [[nodiscard]] std::FILE* file() const { return file_.get(); }

  // Closes the file (flushed to the disk first when `durable`) and renames it
  // over the target. An empty string, else what failed; the temporary file is
  // gone either way.
  [[nodiscard]] std::string Commit(bool durable);

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  common::files::FileHandle file_;
};

}  // namespace parcelor
