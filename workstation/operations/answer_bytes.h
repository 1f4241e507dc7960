#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/hid/report.h"
#include "common/text/format.h"
#include "workstation/operations/operation_texts.h"

namespace workstation::operations {

// Lines an answer's handling appends to the message list, in order.
using Lines = std::vector<std::string>;

// `count` bytes of `bytes` from `first`, every `step`-th: the words of an
// answer that interleaves them with their complements.
[[nodiscard]] inline std::vector<std::uint8_t> Pick(std::span<const std::uint8_t> bytes, std::size_t first,
                                                    std::size_t count, std::size_t step = 1) {
  std::vector<std::uint8_t> picked;
  picked.reserve(count);
  for (std::size_t i = 0; i < count; ++i) picked.push_back(bytes[first + i * step]);
  return picked;
}

[[nodiscard]] inline std::string FormatPick(std::string_view format, std::span<const std::uint8_t> bytes,
                                            std::size_t first, std::size_t count, std::size_t step = 1) {
  return common::text::FormatBytes(format, Pick(bytes, first, count, step));
}

// "编程器:读回CRC1: 0x%02x" and on, numbered from `first_number`.
inline void AppendCrcLines(Lines& lines, const common::hid::Report& answer, std::size_t at, std::size_t count,
                           int first_number = 1) {
  for (std::size_t i = 0; i < count; ++i) {
    lines.push_back(common::text::Format(texts::kCrcLine, first_number + static_cast<int>(i),
                                         static_cast<unsigned>(answer[at + i])));
  }
}

}  // namespace workstation::operations
