#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/hex/image_buffer.h"

namespace updater::core {

// A firmware image as the updater's "打开文件" reads it: Intel HEX (records
// other than data passed over) or a raw binary of up to 65,536 bytes, by the
// lower-cased extension; trailing 0xFF bytes trimmed.
struct OpenedImage {
  std::unique_ptr<common::hex::ImageBuffer> buffer;  // 0xFF wherever the file sets nothing
  std::uint32_t length = 0;
  // What the window shows in message boxes, in order: the reader's complaint,
  // then the refusal. Empty for an accepted image.
  std::vector<std::string_view> message_boxes;

  // A binary file too long for the buffer is never placed, so it arrives
  // here as an empty image: only empty images are refused.
  [[nodiscard]] bool accepted() const { return length > 0; }
  // The message-list line of an accepted image ("打开文件共%d字节").
  [[nodiscard]] std::string OpenedLine() const;
};

[[nodiscard]] OpenedImage OpenFirmwareImage(const std::filesystem::path& path);

}  // namespace updater::core
