/*
 * Simulates the programming adapter. Handle takes one host report, finds its command byte in
 * kCommands and calls the matching handler, which fills an answer that echoes the code. A flash or
 * EEPROM write header with a nonzero count opens incoming_. From then on each report is data for
 * that memory until the transfer completes or IsRestart flags one. announced_, set by CMD_READY,
 * chooses the configuration and trim layouts, and chip_ holds the memories. faults_ turn chosen
 * answers into failures, and Replug resets announced_ and any open transfer.
 */
#include "sim/adapter_model.h"

#include <algorithm>
#include <iterator>

#include "common/wire/adapter_wire.h"
#include "sim/chip_families.h"
#include "sim/config_answers.h"

namespace sim {
namespace {

namespace wire = common::wire;

// R[1] holds the command code in host reports, and every answer echoes it there.
constexpr std::size_t kCodeAt = 1;
constexpr std::size_t kStatusAt = 2;   // R[2]: the outcome of most commands
constexpr std::size_t kRefusalAt = 4;  // R[4] of a 0x85 answer
constexpr std::uint8_t kDone = 1;      // R[2] of the erases
constexpr std::uint8_t kNotDone = 0;
constexpr std::uint8_t kSystemErased = 2;  // R[2] of CMD_ERASE_SYSTEM
constexpr std::uint8_t kPowerFailed = 0x00;
// Several outcomes share the value 0. Only the offset and the command tell them apart.
constexpr std::uint8_t kOutOfProgramming = 0x00;
// Sent instead of wire::kExpectedFirmware when faults_.bad_version is set.
constexpr std::uint8_t kOtherFirmware[6] = {'V', 1, 0, 1, 0, 'a'};

// The EEPROM size code is the low five bits of configuration word 11. See EepromBytesToErase.
constexpr std::size_t kSizeCodeWord = 11;
constexpr std::uint8_t kSizeCodeBits = 0x1F;
constexpr std::size_t kKiB = 1024;

}  // namespace

// The table is searched in order and the first match wins. Both power commands share PowerOn, so
// the model does not track the voltage.
const AdapterModel::CommandRow AdapterModel::kCommands[] = {
    {wire::CMD_GET_VERSION, &AdapterModel::Version},
    {wire::CMD_READY, &AdapterModel::Ready},
    {wire::CMD_ENTER_PROG, &AdapterModel::EnterProgramming},
    {wire::CMD_READ_CONFIG, &AdapterModel::ReadConfig},
    {wire::CMD_ERASE_MAIN, &AdapterModel::EraseMain},
    {wire::CMD_WRITE_CFG0, &AdapterModel::WriteCfg0},
    {wire::CMD_WRITE_FLASH, &AdapterModel::WriteFlash},
    {wire::CMD_READ_FLASH, &AdapterModel::ReadFlash},
    {wire::CMD_EXIT_PROG, &AdapterModel::ExitProgramming},
    {wire::CMD_ERASE_INFO, &AdapterModel::EraseInformation},
    {wire::CMD_WRITE_CONFIG, &AdapterModel::WriteConfig},
    {wire::CMD_POWER_3V, &AdapterModel::PowerOn},
    {wire::CMD_POWER_5V, &AdapterModel::PowerOn},
    {wire::CMD_POWER_OFF, &AdapterModel::PowerOff},
    {wire::CMD_WRITE_TRIM, &AdapterModel::WriteTrim},
    {wire::CMD_ERASE_EEPROM, &AdapterModel::EraseEeprom},
    {wire::CMD_WRITE_EEPROM, &AdapterModel::WriteEeprom},
    {wire::CMD_READ_EEPROM, &AdapterModel::ReadEeprom},
    {wire::CMD_ERASE_SYSTEM, &AdapterModel::EraseSystem},
};

AdapterModel::AdapterModel(int chip_type, const Faults& faults)
    : chip_(chip_type), faults_(faults), announced_(chip_type) {}

void AdapterModel::Replug() {
  // announced_ goes back to the chip's own IC_type, as after construction.
  announced_ = chip_.IC_type;
  incoming_.reset();
}

void AdapterModel::Handle(const Report& report, std::vector<Report>& answers) {
  // While a transfer is open, each report that is not a restart is data. It is stored and
  // acknowledged with the header's code, and the transfer closes once complete.
  if (incoming_ && !incoming_->IsRestart(report)) {
    incoming_->Take(report, MemoryWrittenBy(incoming_->header_code()));
    Report answer{};
    answer[kCodeAt] = incoming_->header_code();
    if (incoming_->complete()) incoming_.reset();
    answers.push_back(answer);
    return;
  }
  // A restart report ends the open transfer and is then handled as a command.
  incoming_.reset();
  const auto row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                [&](const CommandRow& command) { return command.code == report[kCodeAt]; });
  // An unknown code gets no answer at all, not an empty one.
  if (row == std::end(kCommands)) return;
  Report answer{};
  answer[kCodeAt] = row->code;
  (this->*row->handle)(report, answer);
  answers.push_back(answer);
}

void AdapterModel::Version(const Report&, Report& answer) {
  const auto& firmware = faults_.bad_version ? kOtherFirmware : wire::kExpectedFirmware;
  std::copy(std::begin(firmware), std::end(firmware), answer.begin() + kStatusAt);
}

void AdapterModel::Ready(const Report& command, Report&) {
  // A type the adapter has no layout for leaves the last one in force.
  if (command[2] < kChipTypes) announced_ = command[2];
}

void AdapterModel::EnterProgramming(const Report&, Report& answer) {
  answer[kStatusAt] = faults_.prog_fail ? kOutOfProgramming : wire::kInProgrammingMode;
}

void AdapterModel::ExitProgramming(const Report&, Report& answer) { answer[kStatusAt] = kOutOfProgramming; }

void AdapterModel::ReadConfig(const Report&, Report& answer) {
  // ConfigAnswers is built fresh for each command from chip_ and announced_, so nothing carries
  // over in it between commands.
  ConfigAnswers(chip_, announced_, faults_.bad_config).Read(answer);
}

void AdapterModel::WriteConfig(const Report& command, Report& answer) {
  ConfigAnswers(chip_, announced_, faults_.bad_config).WriteConfig(command, answer);
}

void AdapterModel::WriteCfg0(const Report& command, Report& answer) {
  ConfigAnswers(chip_, announced_, faults_.bad_config).WriteCfg0(command, answer);
}

void AdapterModel::EraseMain(const Report& command, Report& answer) {
  // Chips with a main password erase only when the command carries it.
  const auto password = FamilyOf(chip_.IC_type).password_word;
  // For a family with a password word, R[2] must equal that configuration word, or the answer is
  // kNotDone and the flash is untouched.
  if (password && command[2] != chip_.words[*password]) {
    answer[kStatusAt] = kNotDone;
    return;
  }
  std::fill(chip_.flash.begin(), chip_.flash.end(), kErased);
  answer[kStatusAt] = kDone;
}

void AdapterModel::EraseInformation(const Report&, Report& answer) {
  // Each information word and its inverse are both set to kErased.
  for (const std::size_t word : FamilyOf(chip_.IC_type).InformationWords()) {
    chip_.words[word] = kErased;
    chip_.inverses[word] = kErased;
  }
  answer[kStatusAt] = kDone;
}

// No memory changes here; the command only gets its own status value.
void AdapterModel::EraseSystem(const Report&, Report& answer) { answer[kStatusAt] = kSystemErased; }

void AdapterModel::PowerOn(const Report&, Report& answer) {
  answer[kStatusAt] = faults_.power_fail ? kPowerFailed : wire::kPowerOk;
}

void AdapterModel::PowerOff(const Report&, Report& answer) { answer[kStatusAt] = wire::kPowerOk; }

void AdapterModel::WriteTrim(const Report& command, Report& answer) {
  // The layout follows announced_, not the chip. trim.sent bytes from R[2] onward go into
  // chip_.trim, and read_back_count of them are echoed at read_back_at.
  const TrimLayout& trim = FamilyOf(announced_).trim;
  std::copy_n(command.begin() + 2, trim.sent, chip_.trim.begin());
  const auto read_back = answer.begin() + static_cast<std::ptrdiff_t>(trim.read_back_at);
  std::copy_n(chip_.trim.begin(), trim.read_back_count, read_back);
  if (trim.result_at) answer[*trim.result_at] = kConfigGood;
}

void AdapterModel::WriteFlash(const Report& command, Report& answer) {
  if (faults_.refuse_flash) {
    // A refused write opens no transfer, so the reports that follow are treated as commands.
    answer[kRefusalAt] = wire::kRefused;
    return;
  }
  StartWrite(command);
}

void AdapterModel::WriteEeprom(const Report& command, Report&) { StartWrite(command); }

void AdapterModel::StartWrite(const Report& command) {
  const std::uint16_t count = BigEndian16(command, 2);
  // The count is big-endian in R[2..3], so bytes 01 00 mean 256. A zero count opens no transfer,
  // and the header alone ends the write.
  if (count > 0) incoming_.emplace(command[kCodeAt], count);
}

std::vector<std::uint8_t>& AdapterModel::MemoryWrittenBy(std::uint8_t header_code) {
  // Every code other than CMD_WRITE_FLASH selects the EEPROM. Only the two write handlers reach
  // StartWrite.
  return header_code == wire::CMD_WRITE_FLASH ? chip_.flash : chip_.eeprom;
}

void AdapterModel::ReadFlash(const Report& command, Report& answer) {
  // A read whose R[2] is kHeaderMark is a write header. Its answer's code byte is replaced with
  // CMD_WRITE_FLASH, and refuse_flash marks R[4].
  if (command[2] == kHeaderMark) {
    // The header is acknowledged the way a flash write is.
    answer[kCodeAt] = wire::CMD_WRITE_FLASH;
    if (faults_.refuse_flash) answer[kRefusalAt] = wire::kRefused;
    return;
  }
  // The block replaces the whole answer, code byte included. corrupt_read_at applies to flash
  // reads only.
  answer = ReadBlock(chip_.flash, command, faults_.corrupt_read_at);
}

void AdapterModel::ReadEeprom(const Report& command, Report& answer) {
  // An EEPROM header gets the default answer, which carries only the echoed code.
  if (command[2] != kHeaderMark) answer = ReadBlock(chip_.eeprom, command);
}

void AdapterModel::EraseEeprom(const Report& command, Report& answer) {
  const auto bytes = EepromBytesToErase(command[2]);
  if (!bytes) {
    answer[kStatusAt] = kNotDone;
    return;
  }
  // Only the first *bytes bytes of the EEPROM are set to kErased.
  std::fill_n(chip_.eeprom.begin(), *bytes, kErased);
  answer[kStatusAt] = kDone;
}

std::optional<std::size_t> AdapterModel::EepromBytesToErase(std::uint8_t size_code) const {
  // The family comes from the chip's own IC_type, not from announced_, so the chip decides what
  // gets erased.
  switch (FamilyOf(chip_.IC_type).eeprom) {
    case EepromSize::kNone:
      return std::nullopt;
    case EepromSize::kOneKiB:
      return kKiB;
    case EepromSize::kTwoKiB:
      return 2 * kKiB;
    case EepromSize::kBySizeCode: {
      // The host must name the size the configuration gives.
      const std::uint8_t configured = chip_.words[kSizeCodeWord] & kSizeCodeBits;
      // If word 11's low bits are 3, the host must send 3, and 4 x 1024 = 4096 bytes are erased.
      if (size_code != configured) return std::nullopt;
      return (configured + std::size_t{1}) * kKiB;
    }
  }
  // Reached only for an EepromSize value outside the cases above.
  return std::nullopt;
}

}  // namespace sim
