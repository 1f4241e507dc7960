#pragma once

#include <QImage>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/files/utf8_path.h"

namespace screenshots {

// Writes the picture and says so on stdout, or on stderr that it could not.
inline bool SavePicture(const QImage& image, const std::filesystem::path& file) {
  const std::string name = common::files::Utf8Of(file);
  if (!image.save(QString::fromStdString(name))) {
    std::fprintf(stderr, "could not write %s\n", name.c_str());
    return false;
  }
  std::printf("wrote %s\n", name.c_str());
  return true;
}

}  // namespace screenshots
