/*
 * Reads a firmware file into a fresh image buffer and gathers, in order, the message boxes the
 * window shows: the loader's complaint, then the refusal when nothing is left after trimming.
 */
#include "updater/core/firmware_image.h"

#include "common/hex/image_loader.h"
#include "common/text/format.h"
#include "updater/core/update_texts.h"

namespace updater::core {

std::string OpenedImage::OpenedLine() const { return common::text::Format(texts::kImageOpened, length); }

OpenedImage OpenFirmwareImage(const std::filesystem::path& path) {
  OpenedImage image{std::make_unique<common::hex::ImageBuffer>(), 0, {}};
  const auto loaded = common::hex::LoadImageFile(path, *image.buffer, common::hex::kUpdaterRules);
  if (!loaded.message.empty()) image.message_boxes.push_back(loaded.message);
  // A file holding only 0xFF bytes also trims to zero and is refused.
  image.length = common::hex::TrimmedLength(*image.buffer, loaded.value);
  if (!image.accepted()) image.message_boxes.push_back(texts::kImageRefused);
  return image;
}

}  // namespace updater::core
