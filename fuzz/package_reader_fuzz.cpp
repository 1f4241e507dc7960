// Any bytes as a package: reading must refuse or accept without crashing or
// hanging, and an accepted package must answer sizes that add up.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "installer/core/package_file.h"

using namespace installer::core;

namespace {

// The reader takes a path, so every input goes through one scratch file.
struct ScratchFile {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("package_reader_fuzz." + std::to_string(getpid()) + ".mpi");
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile scratch;
  const std::filesystem::path& path = scratch.path;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  PackageFile store(path);
  PackageTree tree;
  const PackageOutcome read = store.Read(tree);
  const PackageOutcome root = store.Size(".");
  if (read.ok() != (root.ok() || root.status == PackageStatus::kNotFound)) std::abort();
  if (root.ok() && root.bytes != tree.TotalSize(PackageTree::kRoot)) std::abort();
  if (!read.ok() && read.messages.empty()) std::abort();  // a refusal always says why
  return 0;
}
