#pragma once

#include <cstdint>
#include <span>

#include "common/hid/report.h"
#include "common/text/language.h"
#include "workstation/operations/answer_bytes.h"

namespace workstation::operations {

// The configuration-word write's first answer (CMD_WRITE_CONFIG): shows the
// bytes written (from the configuration copy) and read back with their CRCs,
// and says whether the chip now holds what was written. Only the first
// `sent` bytes of the copy went to the chip: the ZQ3105 and ZQ3106 groups
// send nine bytes, and a word that was never sent decides nothing.
[[nodiscard]] bool CheckConfigWordAnswer(const common::hid::Report& answer, int IC_type,
                                         std::span<const std::uint8_t> copy, std::size_t sent, Lines& lines);

// Its second step for IC_type 10..13 (CMD_WRITE_CFG0 with CFG0, CFG10, CFG11
// or CFG0, CFG30).
[[nodiscard]] bool CheckSecondStepAnswer(const common::hid::Report& answer, int IC_type,
                                         std::span<const std::uint8_t> sent, Lines& lines);

// The configuration stage of a one-click write: ZQ3120's three words
// (CMD_WRITE_CONFIG), and CFG0 of IC_type 1..9 (CMD_WRITE_CFG0).
[[nodiscard]] bool CheckStageWordsAnswer(const common::hid::Report& answer, std::span<const std::uint8_t> sent,
                                         bool locked, Lines& lines);
[[nodiscard]] bool CheckStageCfg0Answer(const common::hid::Report& answer, std::uint8_t sent,
                                        common::text::Language language, Lines& lines);

}  // namespace workstation::operations
