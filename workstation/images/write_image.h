#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/hex/image_buffer.h"

namespace workstation::images {

// The programming page's write buffer and what the last load left in it.
struct WriteImage {
  common::hex::ImageBuffer buffer{};
  std::uint32_t length = 0;    // meaningful bytes at the start of the buffer
  std::uint32_t checksum = 0;  // of the accepted image; 0 after a refused one
  bool file_loaded = false;    // the last load passed the size check
  bool fresh_load = false;     // set by opening a file, cleared after programming
  std::filesystem::path last_path;
  std::string last_extension;  // lower-cased, without the dot
};

// What an operation tells the user, in the order it happened.
struct Notice {
  enum class Kind { kMessageList, kMessageBox };
  Kind kind;
  std::string text;

  friend bool operator==(const Notice&, const Notice&) = default;
};
using Notices = std::vector<Notice>;

}  // namespace workstation::images
