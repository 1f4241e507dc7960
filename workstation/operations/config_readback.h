#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/hid/report.h"
#include "common/text/language.h"
#include "workstation/operations/answer_bytes.h"

namespace workstation::operations {

// What the programming page learns from a configuration read-back.
struct ConfigReadBack {
  bool good = false;               // the operation may go on
  std::vector<std::uint8_t> kept;  // configuration copy from byte 0
  // Chips with a main password only.
  std::uint8_t main_password = 0;
  bool eeprom_enabled = false;
  std::uint8_t eeprom_size_code = 0;
  // MCU02 chips: CFG0..CFG13 as the chip holds them, for its configuration page.
  std::optional<std::array<std::uint8_t, 14>> mcu02_config;
};

struct ReadBackContext {
  int IC_type = 0;
  common::text::Language language = common::text::Language::kChinese;
  bool zq3120_locked = false;  // the ZQ3120 page keeps the chip's words 0 and 1
};

// Shows an answer to CMD_READ_CONFIG in `lines` and checks it for the chip's
// family. A rejected read-back has its reason as the last line.
[[nodiscard]] ConfigReadBack CheckConfigReadBack(const common::hid::Report& answer, const ReadBackContext& context,
                                                 Lines& lines);

// Whether a configuration word holds the variant bit of IC_type as it should
// (true for the chips whose families have no variants).
[[nodiscard]] bool VariantMatches(int IC_type, std::uint8_t word);

}  // namespace workstation::operations
