#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace installer::core {

enum class PackageStatus {
  kDone,
  kNotFound,  // the folder asked for is not in the package (to extract: or has nothing in it)
  kBadInput,  // a package, source folder or name that cannot be used: unreadable, damaged, unsafe, too big
  kFailed,    // writing went wrong: the package, an extracted file, TOOLS.INI
  kBusy,      // another install or pack of the same installer is running
};

// How an operation ended: the status, the texts that told the user why
// (message boxes, in order) and a byte count (the size asked for, the bytes
// extracted or packed).
struct PackageOutcome {
  PackageStatus status = PackageStatus::kDone;
  std::vector<std::string> messages;
  std::uint64_t bytes = 0;

  [[nodiscard]] bool ok() const { return status == PackageStatus::kDone; }

  [[nodiscard]] static PackageOutcome Failure(PackageStatus status, std::string message) {
    return {status, {std::move(message)}, 0};
  }
};

}  // namespace installer::core
