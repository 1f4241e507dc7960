// Any bytes as a production file: the reader stays inside the write buffer,
// reports a length in range, and names only a chip of the catalogue.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/hex/image_buffer.h"
#include "workstation/images/production_file.h"

namespace {

// The reader takes a path, so every input goes through one scratch file.
struct ScratchFile {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("production_file_fuzz." + std::to_string(getpid()) + ".vx");
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile scratch;
  static const auto buffer = std::make_unique<common::hex::ImageBuffer>();
  std::FILE* file = std::fopen(scratch.path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  common::hex::Erase(*buffer);
  const auto read = workstation::images::ReadProductionFile(scratch.path, *buffer);
  if (read.result < -1 || read.result > static_cast<std::int32_t>(buffer->size())) std::abort();
  if (read.IC_type && (*read.IC_type < 0 || *read.IC_type > 13)) std::abort();
  return 0;
}
