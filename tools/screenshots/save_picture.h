#pragma once

#include <QImage>
#include <QString>
#include <cstdio>
#include <filesystem>

namespace screenshots {

// Writes the picture and says so on stdout, or on stderr that it could not.
inline bool SavePicture(const QImage& image, const std::filesystem::path& file) {
  if (!image.save(QString::fromStdString(file.string()))) {
    std::fprintf(stderr, "could not write %s\n", file.string().c_str());
    return false;
  }
  std::printf("wrote %s\n", file.string().c_str());
  return true;
}

}  // namespace screenshots
