#pragma once

#include <optional>
#include <vector>

#include "common/hid/report.h"
#include "sim/memory_transfer.h"
#include "sim/sim_options.h"
#include "sim/target_chip.h"

namespace sim {

// The adapter's programming side with its target chip: one host report in,
// its answer out, with the faults that concern the answers' contents.
// Single-threaded and deterministic. The IC_type the host announces with
// CMD_READY chooses the answer layouts; the chip decides what they contain.
class AdapterModel {
 public:
  AdapterModel(int chip_type, const Faults& faults);

  // Handles one host report and appends its answer; reports the adapter
  // does not know get none. Debug commands (0xB0..0xB6) are not its business.
  void Handle(const common::hid::Report& report, std::vector<common::hid::Report>& answers);
  // Inside a flash or EEPROM write every report is data, whatever its first byte.
  [[nodiscard]] bool ExpectsData() const { return incoming_.has_value(); }
  // The adapter lost its power: it forgets the announced IC_type and a
  // transfer in progress. The chip keeps its memories.
  void Replug();

  [[nodiscard]] const TargetChip& chip() const { return chip_; }

 private:
  using Report = common::hid::Report;
  using Handler = void (AdapterModel::*)(const Report& command, Report& answer);
  struct CommandRow {
    std::uint8_t code;
    Handler handle;
  };
  static const CommandRow kCommands[];

  void Version(const Report& command, Report& answer);
  void Ready(const Report& command, Report& answer);
  void EnterProgramming(const Report& command, Report& answer);
  void ReadConfig(const Report& command, Report& answer);
  void EraseMain(const Report& command, Report& answer);
  void WriteCfg0(const Report& command, Report& answer);
  void WriteFlash(const Report& command, Report& answer);
  void ReadFlash(const Report& command, Report& answer);
  void ExitProgramming(const Report& command, Report& answer);
  void EraseInformation(const Report& command, Report& answer);
  void WriteConfig(const Report& command, Report& answer);
  void PowerOn(const Report& command, Report& answer);
  void PowerOff(const Report& command, Report& answer);
  void WriteTrim(const Report& command, Report& answer);
  void EraseEeprom(const Report& command, Report& answer);
  void WriteEeprom(const Report& command, Report& answer);
  void ReadEeprom(const Report& command, Report& answer);
  void EraseSystem(const Report& command, Report& answer);

  void StartWrite(const Report& command);
  [[nodiscard]] std::vector<std::uint8_t>& MemoryWrittenBy(std::uint8_t header_code);
  [[nodiscard]] std::optional<std::size_t> EepromBytesToErase(std::uint8_t size_code) const;

  TargetChip chip_;
  Faults faults_;
  int announced_;
  std::optional<IncomingImage> incoming_;
};

}  // namespace sim
