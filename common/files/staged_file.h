#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/files/open_file.h"

namespace common::files {

// A file written under a temporary name beside its target and renamed over
// the target only when complete: until Commit, whatever lay at the target
// stays as it was, and a StagedFile dropped without Commit removes its
// temporary file. Written through a stream, so a file of any size can be
// staged without holding it in memory.
class StagedFile {
 public:
  explicit StagedFile(std::filesystem::path target);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Creates the temporary file; 0, else the system's error code.
  [[nodiscard]] int Open();
  [[nodiscard]] std::FILE* file() const { return file_.get(); }
  [[nodiscard]] const std::filesystem::path& temporary() const { return temporary_; }

  // Closes the file (flushed to the disk first when `durable`) and renames it
  // over the target. An empty string, else what failed; the temporary file is
  // gone either way.
  [[nodiscard]] std::string Commit(bool durable);

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int tracked_ = -1;  // its slot among the files an interruption removes
  FileHandle file_;
};

}  // namespace common::files
