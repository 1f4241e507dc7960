#pragma once

#include <cstdint>
#include <vector>

#include "common/hid/report.h"

namespace sim {

// The adapter's USB bootloader: connect, erase, 32-byte writes echoed back,
// finish. It keeps the image it received, from the offsets the host names.
class BootloaderModel {
 public:
  BootloaderModel();

  // Handles one host report and appends its answer; unknown codes get none.
  void Handle(const common::hid::Report& report, std::vector<common::hid::Report>& answers);

  [[nodiscard]] const std::vector<std::uint8_t>& image() const { return image_; }

 private:
  void Erase(const common::hid::Report& command, common::hid::Report& answer);
  void Write(const common::hid::Report& command, common::hid::Report& answer);

  std::vector<std::uint8_t> image_;
};

}  // namespace sim
