#include "sim/target_chip.h"

#include <stdexcept>
#include <string>

namespace sim {
namespace {

constexpr std::uint8_t kMainPassword = 0xA5;

// Configuration a chip leaves the factory with; every other word is 0.
struct WordPreset {
  int first_type, last_type;
  std::size_t word;
  std::uint8_t value;
};
constexpr WordPreset kPresets[] = {
    {0, 0, 1, 0x87},  // the only word 1 values the workstation accepts are 0x87 and 0xC7
    // Word 5 tells the variants that share one answer layout apart: bit 1
    // (3 and 6 clear, 4 set) and bit 0 (5 clear, 7 set).
    {4, 4, 5, 0x02},
    {7, 7, 5, 0x01},
    // Word 1 bit 0 does the same for 8 and 9. The workstation only says that
    // 8 needs it set; 9 gets the complementary value, as the sister families
    // do for their second variant.
    {8, 8, 1, 0x01},
    {9, 9, 1, 0x00},
    // EEPROM on (word 8 bit 1), size code 0 in word 11 (1 KiB), main password in word 10.
    {10, 12, 8, 0x02},
    {10, 12, 10, kMainPassword},
    // EEPROM on (word 11 bit 0), main password in word 30.
    {13, 13, 11, 0x01},
    {13, 13, 30, kMainPassword},
};

}  // namespace

TargetChip::TargetChip(int type) : IC_type(type), flash(kFlashBytes, kErased), eeprom(kEepromBytes, kErased) {
  if (type < 0 || type >= kChipTypes) throw std::out_of_range("no chip has IC_type " + std::to_string(type));
  for (std::size_t word = 0; word < kConfigWords; ++word) SetWord(word, 0);
  for (const WordPreset& preset : kPresets) {
    if (type >= preset.first_type && type <= preset.last_type) SetWord(preset.word, preset.value);
  }
}

void TargetChip::SetWord(std::size_t word, std::uint8_t value) {
  words[word] = value;
  inverses[word] = static_cast<std::uint8_t>(~value);
}

bool TargetChip::InverseIntact(std::size_t word) const {
  return inverses[word] == static_cast<std::uint8_t>(~words[word]);
}

}  // namespace sim
