#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/text/language.h"

namespace workstation::shell {

// The page pair a chip entry uses, and with it the layout of its configuration
// and trim answers. Several entries share a family; IC_type tells them apart.
enum class ChipFamily : std::uint8_t { kZq3120, kZq3101, kZq3102, kZq3103, kZq3106, kMcu01, kMcu02, kMcu04 };
inline constexpr std::size_t kChipFamilies = 8;

// Where a chip's EEPROM data lives on the programming page.
enum class EepromKind : std::uint8_t {
  kNoEeprom,       // no EEPROM: the EEPROM buttons are disabled
  kFlashBlock,     // 2 KiB inside the flash buffers at kEepromBlockOffset, carried by production files
  kEepromBuffers,  // the page's two 32 KiB EEPROM buffers
};
inline constexpr std::uint32_t kEepromBlockOffset = 0x9000;
inline constexpr std::uint32_t kEepromBlockSize = 2048;

// What a production file carries after the image.
enum class TrailerKind : std::uint8_t {
  kTwoConfigBytes,        // t, CFG_1, CFG_0, t
  kConfigByte,            // t, CFG0, t
  kEepromBlockAndLength,  // padding, EEPROM block, t, CFG0, length high, length low, t
  kAntiSerialMode,        // t, mode, t
};

struct ChipPageRef {
  std::string_view class_name;
  int dialog_id;
};

// What every entry of a family shares.
struct FamilyRow {
  ChipFamily family;
  std::string_view code;  // the family code of the chip list ("MCU01"), "-" for the single-chip families
  ChipPageRef config_page;
  ChipPageRef trim_page;
};

// One entry of the chip list. Its position in the catalogue is its IC_type:
// the number sent to the adapter, persisted in Parameters.ini and stored as
// the last byte of every production file.
struct ChipEntry {
  int IC_type;
  std::string_view label;
  ChipFamily family;
  bool page_told_variant;  // multi-chip pages reload with the IC_type before they are shown
  EepromKind eeprom;
  std::uint32_t image_limit;            // inclusive
  std::string_view checksum_format;     // printf format, chosen by IC_type, not by language
  common::text::TextPair size_message;  // shown when an image is empty or over the limit
  TrailerKind trailer;
  std::string_view file_name_prefix;
  std::span<const std::string_view> extensions;  // production-file extensions, without the dot
  std::uint32_t plain_read_length;               // bytes a plain flash read asks the chip for
  // The MCU01 pages write the chip's variant into bit 0 of CFG1 and CFG2: set
  // for the ZQ4902AM, clear for the ZQ4802AM16 (and unused by other families).
  bool mcu01_variant_bit = false;
};

[[nodiscard]] std::span<const ChipEntry> ChipCatalogue();
[[nodiscard]] const FamilyRow& FamilyOf(ChipFamily family);

// nullptr for an IC_type outside the catalogue (a damaged m_ictype): such a
// value selects no page and no size row.
[[nodiscard]] const ChipEntry* FindChip(int IC_type);

// By chip-list label, ignoring case ("zq3106/2701/02a").
[[nodiscard]] const ChipEntry* FindChipByLabel(std::string_view label);

}  // namespace workstation::shell
