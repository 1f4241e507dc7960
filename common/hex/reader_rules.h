#pragma once

#include <cstdint>
#include <string_view>

#include "common/hex/reader_texts.h"

namespace common::hex {

// The workstation and the firmware updater read the same file kinds with a
// few differences; everything else about the readers is shared.
struct ReaderRules {
  // Updater: extended segment and linear address records (02, 04) move the
  // data after them, data past 0xFFFF refuses the file, and other record
  // types are passed over. Workstation: any record of a type other than 00
  // refuses the file (extended addresses are not supported there).
  bool pass_over_other_record_types;
  // Longest binary file that is read at all; a longer one counts as empty.
  std::uint32_t max_binary_bytes;
  // Shown when data would land beyond 0xFFFF; the updater's flow reports the
  // empty image in its own words instead.
  std::string_view beyond_64k_message;
};

inline constexpr ReaderRules kWorkstationRules{false, 0xFFFF, texts::kBeyond64K};
inline constexpr ReaderRules kUpdaterRules{true, 0x10000, {}};

}  // namespace common::hex
