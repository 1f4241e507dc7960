#include "sim/bootloader_model.h"

#include <algorithm>

#include "common/wire/bootloader_wire.h"

namespace sim {
namespace {

namespace wire = common::wire;

constexpr std::size_t kImageBytes = 0x10000;
constexpr std::uint8_t kErased = 0xFF;
constexpr std::uint8_t kErasedResult = 1;
constexpr std::uint8_t kNotErased = 0;

// BOOT_WRITE: OUT[2] page, OUT[3] row, OUT[4] half row, then the data.
constexpr std::size_t kPageAt = 2, kRowAt = 3, kHalfAt = 4, kDataAt = 5;
constexpr std::size_t kPages = 64, kRowsPerPage = 16, kHalves = 2;
constexpr std::size_t kPageBytes = 1024, kRowBytes = 64;
constexpr std::size_t kEchoFirst = 2, kEchoLast = 36;  // R[2..36] repeat OUT[2..36]

}  // namespace

BootloaderModel::BootloaderModel() : image_(kImageBytes, kErased) {}

void BootloaderModel::Handle(const common::hid::Report& report, std::vector<common::hid::Report>& answers) {
  common::hid::Report answer{};
  answer[1] = report[1];
  switch (report[1]) {
    case wire::BOOT_CONNECT:
      // Only the host that knows the key is greeted; stray reports are not.
      if (report[2] != wire::kConnectKey) return;
      break;
    case wire::BOOT_FINISH:
      break;
    case wire::BOOT_ERASE:
      Erase(report, answer);
      break;
    case wire::BOOT_WRITE:
      Write(report, answer);
      break;
    default:
      return;
  }
  answers.push_back(answer);
}

void BootloaderModel::Erase(const common::hid::Report& command, common::hid::Report& answer) {
  if (command[2] != wire::kEraseKey) {
    answer[2] = kNotErased;
    return;
  }
  std::fill(image_.begin(), image_.end(), kErased);
  answer[2] = kErasedResult;
}

void BootloaderModel::Write(const common::hid::Report& command, common::hid::Report& answer) {
  answer[1] = wire::BOOT_WRITE_ECHO;
  const std::size_t page = command[kPageAt], row = command[kRowAt], half = command[kHalfAt];
  // A block outside the image is not stored, and its answer echoes nothing.
  if (page >= kPages || row >= kRowsPerPage || half >= kHalves) return;
  const std::size_t address = page * kPageBytes + row * kRowBytes + half * wire::kBlockBytes;
  std::copy_n(command.begin() + kDataAt, wire::kBlockBytes, image_.begin() + static_cast<std::ptrdiff_t>(address));
  std::copy(command.begin() + kEchoFirst, command.begin() + kEchoLast + 1, answer.begin() + kEchoFirst);
}

}  // namespace sim
