#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

// Where the value of one answer byte comes from.
enum class Source : std::uint8_t {
  kWord,        // configuration word `word`
  kInverse,     // its complement as stored in the chip
  kCrc,         // the CRC of configuration word `word`
  kProtection,  // bit 1 set while the information block is write-protected
  kChipType,    // the chip's own IC_type
  kChipTypeInverse,
  kVd15,  // a factory trim the chip only reports
  kVd15Inverse,
  kResult,  // 1 good, 3 wrong chip type, 0 bad CRC or inverse
};

struct Field {
  std::size_t at;  // answer byte R[at]
  Source source;
  std::size_t word = 0;
};
using Layout = std::vector<Field>;
using WordList = std::vector<std::size_t>;

// CMD_WRITE_TRIM: the trim bytes the host sends from OUT[2], and where the
// chip's answer shows them again.
struct TrimLayout {
  std::size_t sent = 0;
  std::size_t read_back_at = 0;
  std::size_t read_back_count = 0;
  std::optional<std::size_t> result_at{};
};

enum class EepromSize {
  kNone,
  kOneKiB,
  kTwoKiB,
  kBySizeCode,  // (size code + 1) KiB, the code in bits 0..4 of word 11
};

// What the chips of one family have in common: the layouts of their answers,
// the order in which the host sends their words, and their memories.
struct ChipFamily {
  Layout read_config{};                        // answer to CMD_READ_CONFIG
  Layout write_config{};                       // answer to CMD_WRITE_CONFIG, the words as now in the chip
  Layout write_cfg0{};                         // answer to CMD_WRITE_CFG0
  WordList config_plain{};                     // CMD_WRITE_CONFIG carries these words from OUT[2] on,
  WordList config_paired{};                    // then these, each followed by its complement
  WordList cfg0_words{};                       // CMD_WRITE_CFG0 carries these from OUT[2] on
  bool identifies_chip = false;                // a family that reads its chip type back rejects a wrong one
  std::optional<std::size_t> password_word{};  // the word CMD_ERASE_MAIN must carry in OUT[2]
  EepromSize eeprom = EepromSize::kNone;
  TrimLayout trim{};

  // Every word the configuration writes cover: the information block that
  // CMD_ERASE_INFO erases.
  [[nodiscard]] WordList InformationWords() const;
};

// The family of an IC_type 0..13.
[[nodiscard]] const ChipFamily& FamilyOf(int IC_type);

}  // namespace sim
