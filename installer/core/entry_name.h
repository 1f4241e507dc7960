#pragma once

#include <string>
#include <string_view>

namespace installer::core {

// Why `name` cannot name one folder or file inside a target folder, or an
// empty string when it can: anything that could lead out of the target is
// refused (empty names, "." and "..", path separators, and the colons of
// drive letters and streams: "C:", "a:b").
[[nodiscard]] std::string RefuseFolderName(std::u16string_view name);

// The same for a package entry, which must also fit its record (37 UTF-16
// units). One rule guards both sides: the packer refuses what extraction
// would refuse.
[[nodiscard]] std::string RefuseEntryName(std::u16string_view name);

}  // namespace installer::core
