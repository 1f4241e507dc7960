/*
 * Fills configuration answers from the chip's words, laid out for the family the host announced.
 * The two write commands first store the sent bytes into the chip in the family's order, unless
 * the family can tell the chip is of another type; then every command renders its layout. Result
 * judges a whole answer from the chip type, the bad-config fault and the inverses that layout
 * shows.
 */
#include "sim/config_answers.h"

#include <algorithm>

#include "sim/crc8.h"

namespace sim {
namespace {

constexpr std::size_t kFirstParameter = 2;  // OUT[2]: the first byte a command carries
constexpr std::uint8_t kVd15 = 0x80;
constexpr std::uint8_t kUnprotected = 0;  // the simulated information block is never write-protected

std::uint8_t Inverted(std::uint8_t byte) { return static_cast<std::uint8_t>(~byte); }

}  // namespace

ConfigAnswers::ConfigAnswers(TargetChip& chip, int announced, bool bad_config)
    : chip_(chip), family_(FamilyOf(announced)), announced_(announced), bad_config_(bad_config) {}

bool ConfigAnswers::WrongChip() const { return family_.identifies_chip && announced_ != chip_.IC_type; }

void ConfigAnswers::WriteConfig(const common::hid::Report& command, common::hid::Report& answer) {
  if (!WrongChip()) {
    std::size_t at = kFirstParameter;
    // at advances one byte per plain word and two per pair; for type 8, word 0 comes from OUT[2],
    // and word 1 with its inverse from OUT[3..4].
    for (const std::size_t word : family_.config_plain) chip_.SetWord(word, command[at++]);
    for (const std::size_t word : family_.config_paired) {
      // The complement is stored exactly as the host sent it; a mismatch only shows up later
      // through InverseIntact in Result.
      chip_.words[word] = command[at++];
      chip_.inverses[word] = command[at++];
    }
  }
  Render(family_.write_config, answer);
}

void ConfigAnswers::WriteCfg0(const common::hid::Report& command, common::hid::Report& answer) {
  if (!WrongChip()) {
    std::size_t at = kFirstParameter;
    for (const std::size_t word : family_.cfg0_words) chip_.SetWord(word, command[at++]);
  }
  Render(family_.write_cfg0, answer);
}

void ConfigAnswers::Read(common::hid::Report& answer) const { Render(family_.read_config, answer); }

void ConfigAnswers::Render(const Layout& layout, common::hid::Report& answer) const {
  const auto chip_type = static_cast<std::uint8_t>(chip_.IC_type);
  for (const Field& field : layout) {
    // Only the bytes the layout names are written; the answer's other bytes keep what the caller
    // put there.
    std::uint8_t& byte = answer[field.at];
    switch (field.source) {
      case Source::kWord:
        byte = chip_.words[field.word];
        break;
      case Source::kInverse:
        byte = chip_.inverses[field.word];
        break;
      case Source::kCrc:
        byte = Crc8(chip_.words[field.word]);
        break;
      case Source::kProtection:
        byte = kUnprotected;
        break;
      case Source::kChipType:
        byte = chip_type;
        break;
      case Source::kChipTypeInverse:
        byte = Inverted(chip_type);
        break;
      case Source::kVd15:
        byte = kVd15;
        break;
      case Source::kVd15Inverse:
        byte = Inverted(kVd15);
        break;
      case Source::kResult:
        // Result checks the whole layout, so a result byte covers every inverse in the answer,
        // wherever it lies.
        byte = Result(layout);
        break;
    }
  }
}

std::uint8_t ConfigAnswers::Result(const Layout& layout) const {
  // The order decides: a wrong chip reports 3 even with the bad-config fault set. A layout without
  // inverse fields yields kConfigGood once the first two checks pass.
  if (WrongChip()) return kWrongChipType;
  if (bad_config_) return kConfigBad;
  const bool inverses_intact = std::all_of(layout.begin(), layout.end(), [this](const Field& field) {
    return field.source != Source::kInverse || chip_.InverseIntact(field.word);
  });
  return inverses_intact ? kConfigGood : kConfigBad;
}

}  // namespace sim
