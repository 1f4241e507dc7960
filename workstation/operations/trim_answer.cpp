/*
 * Turns the adapter's answer to a trim write into pairs of message lines: the trim bytes that were
 * sent, then the same number of bytes taken from the answer. ShapeOf picks the layout for the
 * chip's family: which sent bytes pair with which answer bytes, under which format texts, and
 * where a result byte sits. ShowTrimAnswer checks that result byte first, then formats each pair
 * in order.
 */
#include "workstation/operations/trim_answer.h"

#include <array>
#include <optional>
#include <vector>

#include "workstation/operations/operation_texts.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::operations {
namespace {

// The value the family's result byte must hold before any trim bytes are shown.
constexpr std::uint8_t kGood = 1;

// A written line and its read-back twin: bytes copy[sent_first ...] and
// answer[answer_first ...].
struct TrimLine {
  std::string_view written;
  std::string_view read_back;
  std::size_t sent_first;
  std::size_t answer_first;
  // Bytes taken from each side; it equals the number of 0x%02x in both `written` and `read_back`.
  std::size_t count;
};

struct TrimShape {
  std::vector<TrimLine> lines;
  // Index in the answer of the result byte; nullopt for families whose answer is shown without
  // that check.
  std::optional<std::size_t> result_at;
};

constexpr std::string_view kWritten5 = "编程器:写入修调字: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x";
constexpr std::string_view kReadBack5 = "编程器:读回修调字: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x";

const TrimShape* ShapeOf(int IC_type) {
  static const TrimShape kZq3120{
      {{"编程器:写入修调字: 0x%02x 0x%02x 0x%02x ", "编程器:读回修调字: 0x%02x 0x%02x 0x%02x ", 0, 7, 3}}, {}};
  static const TrimShape kZq3101{
      {{"编程器:写入修调字: 0x%02x 0x%02x 0x%02x 0x%02x", "编程器:读回修调字: 0x%02x 0x%02x 0x%02x 0x%02x", 0, 7, 4}},
      {}};
  // Shared by two families with the same layout.
  static const TrimShape kFive{{{kWritten5, kReadBack5, 0, 7, 5}}, {}};
  static const TrimShape kZq3106{{{kWritten5, kReadBack5, 0, 7, 5}}, 16};
  static const TrimShape kMcu01{
      {{"编程器:写入修调字: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x",
        "编程器:读回修调字: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 0, 10, 8}},
      18};
  // Two lines: sent[0..5] pairs with answer[13..18], and sent[6..10] with answer[19..23]; the
  // result byte is answer[24]. `sent` must hold at least 11 bytes.
  static const TrimShape kMcu02{{{"编程器:写入修调字: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x",
                                  "编程器:读回修调字: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 0, 13, 6},
                                 {kWritten5, kReadBack5, 6, 19, 5}},
                                24};
  static const TrimShape kMcu04{{{"编程器:写入修调字0~4: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x",
                                  "编程器:读回修调字0~4: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 0, 21, 5},
                                 {"编程器:写入修调字5~9: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x",
                                  "编程器:读回修调字5~9: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 5, 26, 5},
                                 {"编程器:写入修调字21~25: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x",
                                  "编程器:读回修调字21~25: 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x", 10, 31, 5},
                                 {"编程器:写入修调字test/osc/pldo/pw: 0x%02x 0x%02x 0x%02x 0x%02x",
                                  "编程器:读回修调字test/osc/pldo/pw: 0x%02x 0x%02x 0x%02x 0x%02x", 15, 36, 4}},
                                40};
  // By family.
  static const std::array<const TrimShape*, shell::kChipFamilies> kByFamily{
      &kZq3120, &kZq3101, &kFive, &kFive, &kZq3106, &kMcu01, &kMcu02, &kMcu04,
  };
  // An IC_type missing from the catalogue gives nullptr, and ShowTrimAnswer returns false without
  // adding a line.
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  // kByFamily is indexed by the family's numeric value, so its order must follow the family
  // numbering.
  return chip != nullptr ? kByFamily[static_cast<std::size_t>(chip->family)] : nullptr;
}

}  // namespace

bool ShowTrimAnswer(const common::hid::Report& answer, int IC_type, std::span<const std::uint8_t> sent, Lines& lines) {
  const TrimShape* shape = ShapeOf(IC_type);
  if (shape == nullptr) return false;
  // This runs before any pair is formatted, so a refused answer adds only the kTrimCrcError line.
  if (shape->result_at && answer[*shape->result_at] != kGood) {
    lines.emplace_back(texts::kTrimCrcError);
    return false;
  }
  for (const TrimLine& line : shape->lines) {
    // A `sent` too short for this line's slice makes the call return false.
    if (sent.size() < line.sent_first + line.count) return false;
    lines.push_back(FormatPick(line.written, sent, line.sent_first, line.count));
    lines.push_back(FormatPick(line.read_back, answer, line.answer_first, line.count));
  }
  return true;
}

}  // namespace workstation::operations
