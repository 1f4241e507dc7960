#pragma once

#include <cstdint>
#include <optional>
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
  bool takes_file_config;  // the configuration page takes a production file's CFG0 and locks its choices
};

// What a one-click write sends between the main erase and the image.
enum class ConfigStage : std::uint8_t {
  kConfigWords,  // CMD_WRITE_CONFIG with the page's three words, checked against the read-back
  kCfg0,         // CMD_WRITE_CFG0 with the user byte, checked against its echo
  kNone,         // the image follows the erase; the configuration words are written on their own
};

// A bit of a configuration word that tells the variants of one page apart,
// and the value it must have for this entry.
struct VariantBit {
  std::uint8_t mask;
  bool set;
};

// How a chip's programming chains run and which answers they check.
struct ProgrammingFacts {
  bool checks_programming_mode;  // CMD_ENTER_PROG must answer "in programming mode"
  bool reports_exit_failure;     // a CMD_EXIT_PROG answer still in programming mode is reported
  bool checks_main_erase;        // CMD_ERASE_MAIN answers whether it erased
  bool checks_info_erase;        // CMD_ERASE_INFO answers whether it erased
  ConfigStage config_stage;
  int config_word_steps;  // the configuration-word write: 0 (none of its own), 1, or 2 commands
  // The read-back carries a main password (sent with the main erase) and the
  // EEPROM's state (asked before an EEPROM write); the information erase also
  // clears the system area.
  bool main_password;
  bool serial_code;                       // the chip has a serial code the page can erase
  std::optional<VariantBit> variant_bit;  // in word 1 of the read-back (word 5 of a configuration write's answer)
};

// How the adapter reaches the chip while debugging, and what its frames hold.
enum class DebugLink : std::uint8_t { kSerial, kIic };
// How the adapter frames a chip's touch data: two marker bytes on each side
// and no key flags; or a parity and length byte and 24 or 32 bits of key flags.
enum class FrameFamily : std::uint8_t { kPlain, kFlags24, kFlags32 };
struct DebugFacts {
  DebugLink link;         // sent with CMD_DEBUG_START, and the label the page shows
  DebugLink failed_link;  // the link a failed CMD_DEBUG_COMM names
  FrameFamily frames;
  bool touch_lowers_count;  // the differ value is baseline − raw rather than raw − baseline
  bool key_flag_column;     // saved data has a key-flag column (the lamps follow the frame family)
  bool ctk_parameters;      // the CTK parameter panel applies
};

// Frames of these families carry key flags: they light the lamps and go into the records.
[[nodiscard]] constexpr bool CarriesKeyFlags(FrameFamily frames) { return frames != FrameFamily::kPlain; }

// What reloading the last image before a one-click write checks, which is
// not quite what opening it checks.
struct ReloadFacts {
  bool accepts_empty;
  common::text::TextPair size_message;
  std::string_view checksum_format;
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
  std::string_view production_name_numbers;      // printf: checksum, then the configuration byte
  std::string_view production_chip_line;         // printf: IC_type; shown when a production file is opened
  ReloadFacts reload;
  ProgrammingFacts programming;
  DebugFacts debug;
};

[[nodiscard]] std::span<const ChipEntry> ChipCatalogue();
[[nodiscard]] const FamilyRow& FamilyOf(ChipFamily family);

// nullptr for an IC_type outside the catalogue (a damaged m_ictype): such a
// value selects no page and no size row.
[[nodiscard]] const ChipEntry* FindChip(int IC_type);

// By chip-list label, ignoring case ("zq3106/2701/02a").
[[nodiscard]] const ChipEntry* FindChipByLabel(std::string_view label);

// What a --chip option names: the IC_type as a number, or the label.
[[nodiscard]] const ChipEntry* FindChipByName(std::string_view name);

}  // namespace workstation::shell
