#pragma once

#include <cstdint>
#include <span>

#include "common/hid/report.h"
#include "workstation/operations/answer_bytes.h"

namespace workstation::operations {

// The answer to CMD_WRITE_TRIM: the trim bytes written (`sent`) and read
// back, or the refusal when the family's result byte says so. Nothing is
// compared: the user judges the values.
[[nodiscard]] bool ShowTrimAnswer(const common::hid::Report& answer, int IC_type, std::span<const std::uint8_t> sent,
                                  Lines& lines);

}  // namespace workstation::operations
