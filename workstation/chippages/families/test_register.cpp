/*
 * Builds and reads back the seven combo boxes of a test register byte. Each box owns one bit field
 * of the byte. The same kBoxes table drives both the controls and the selections, so the box
 * order, ids and masks stay aligned.
 */
#include "workstation/chippages/families/test_register.h"

#include <bit>
#include <string>

#include "workstation/chippages/page_builder.h"

namespace workstation::chippages {
namespace {

// mask marks the box's bits in the register.
struct Box {
  const char* caption;
  std::vector<std::string> entries;
  std::uint8_t mask;
};

// The order matches TestRegisterIds. The masks cover all eight bits once, from bit 7 down to bits
// 1..0.
const std::array<Box, 7> kBoxes = {{
    {"BG_LP测试使能", {"不测试", "测试"}, 0x80},
    {"VD测试使能", {"不测试", "测试"}, 0x40},
    {"VTH测试使能", {"不测试", "测试"}, 0x20},
    {"CSD_RB_TEST", {"测试", "不测试"}, 0x10},
    {"CSD_I_TEST", {"测试", "不测试"}, 0x08},
    {"TEST_CLK_EN", {"不输出", "输出"}, 0x04},
    {"CLK_SEL", {"OSC_1M", "OSC_32k", "2M"}, 0x03},
}};

}  // namespace

std::vector<ControlModel> TestRegisterControls(const TestRegisterIds& ids, int byte) {
  std::vector<ControlModel> controls;
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    const Box& box = kBoxes[i];
    controls.push_back(
        Combo(ids[i], box.caption, box.entries, FieldChoices(byte, box.mask, box.entries.size(), EntryCode)));
  }
  return controls;
}

std::vector<std::pair<int, int>> TestRegisterSelections(const TestRegisterIds& ids, std::uint8_t value) {
  std::vector<std::pair<int, int>> selections;
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    // Shifts the masked bits down to the entry index. For example, 0xA6 selects 1, 0, 1, 0, 0, 1
    // and 2 in box order.
    selections.emplace_back(ids[i], (value & kBoxes[i].mask) >> std::countr_zero(kBoxes[i].mask));
  }
  return selections;
}

}  // namespace workstation::chippages
