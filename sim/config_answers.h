#pragma once

#include <cstdint>

#include "common/hid/report.h"
#include "sim/chip_families.h"
#include "sim/target_chip.h"

namespace sim {

inline constexpr std::uint8_t kConfigGood = 1;
inline constexpr std::uint8_t kConfigBad = 0;  // a CRC or an inverse that does not match
inline constexpr std::uint8_t kWrongChipType = 3;

// The configuration answers of a chip, laid out for the IC_type the host
// announced (which may not be the chip's own).
class ConfigAnswers {
 public:
  ConfigAnswers(TargetChip& chip, int announced, bool bad_config);

  // CMD_WRITE_CONFIG and CMD_WRITE_CFG0: stores the words in the order the
  // host sends them (a wrong chip keeps its own), then lays out the answer.
  void WriteConfig(const common::hid::Report& command, common::hid::Report& answer);
  void WriteCfg0(const common::hid::Report& command, common::hid::Report& answer);
  void Read(common::hid::Report& answer) const;

 private:
  // The host addresses a chip of another type, and the family can tell.
  [[nodiscard]] bool WrongChip() const;
  void Render(const Layout& layout, common::hid::Report& answer) const;
  [[nodiscard]] std::uint8_t Result(const Layout& layout) const;

  TargetChip& chip_;
  const ChipFamily& family_;
  int announced_;
  bool bad_config_;
};

}  // namespace sim
