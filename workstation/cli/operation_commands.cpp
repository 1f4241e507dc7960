/*
 * Holds the single-adapter commands and registers them. Each one finds the chip, refuses up front
 * what that chip lacks or the arguments get wrong, and only then hands RunConnected a callback.
 * The callback drives the session's operations, adds fields to the JSON report, and returns an
 * exit code. List instead opens the transport itself and enumerates adapters and bootloaders.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <charconv>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/files/atomic_file.h"
#include "common/files/utf8_path.h"
#include "common/hex/hex_writer.h"
#include "common/hex/image_checksum.h"
#include "common/hex/image_loader.h"
#include "common/hid/access_diagnosis.h"
#include "common/hid/transport_choice.h"
#include "common/text/hex_field.h"
#include "common/wire/adapter_wire.h"
#include "sim/in_process.h"
#include "workstation/cli/chip_option.h"
#include "workstation/cli/command.h"
#include "workstation/cli/command_session.h"
#include "workstation/cli/log_option.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/images/eeprom_file.h"
#include "workstation/images/eeprom_grid.h"
#include "workstation/images/open_image.h"
#include "workstation/link/adapter_discovery.h"
#include "workstation/operations/chip_support.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::cli {
namespace {

using common::wire::kAdapterProductId;
using common::wire::kAdapterVendorId;
using common::wire::kEepromTransferBytes;
using enum link::LinkStatusCode;

struct OperationArguments {
  std::string file;
  std::optional<std::filesystem::path> log;  // program --log
  std::vector<std::string> cells;            // eeprom write --set
  std::string out;
  std::string supply;
};

// Refuses a chip that lacks what a command needs, before the adapter is touched.
bool Lacks(const CommandContext& context, int IC_type, operations::Needs needs) {
  // Dereferences the catalogue entry directly, so IC_type must be one FindChip knows; the callers
  // pass a chip ChosenChip or ChipToProgram returned.
  const shell::ChipEntry& chip = *shell::FindChip(IC_type);
  const auto lacking = operations::Lacking(chip, needs);
  if (lacking) context.err << chip.label << ' ' << *lacking << '\n';
  return lacking.has_value();
}

// Saves bytes read from the chip: Intel HEX for a .hex name, raw otherwise.
int SaveBytes(const CommandContext& context, const std::string& path, std::span<const std::uint8_t> bytes) {
  // An empty path means no --out was given: nothing is saved, and the command still succeeds.
  if (path.empty()) return kSuccess;
  const std::filesystem::path file = common::files::PathFromUtf8(path);
  std::string text;
  // The extension decides the format: "x.HEX" and "x.hex" both get Intel HEX text, while any other
  // name gets the bytes as they are.
  if (common::hex::LowerCaseExtension(file) == "hex") {
    text = common::hex::WriteHexText(bytes);
  } else {
    text.assign(bytes.begin(), bytes.end());
  }
  // Any error text means the file was not written, and the exit code is kBadInput.
  const std::string error = common::files::WriteFileAtomically(file, text);
  if (error.empty()) return kSuccess;
  context.err << path << ": " << error << '\n';
  return kBadInput;
}

// A cell of the EEPROM table as --set names it: its offset (decimal, or
// hexadecimal after 0x) and the text typed into it, read as the table reads it.
std::optional<images::EepromCellEdit> ParseCell(const std::string& cell) {
  const auto equals = cell.find('=');
  // Refuses a cell with no '=' or with nothing before it, such as "=AB".
  if (equals == std::string::npos || equals == 0) return std::nullopt;
  const std::string offset = cell.substr(0, equals);
  // Hex only when digits follow the 0x. "0x" alone is parsed as decimal, stops after the 0, and is
  // refused by the end check below.
  const bool hex = offset.size() > 2 && offset[0] == '0' && (offset[1] == 'x' || offset[1] == 'X');
  std::size_t index = 0;
  const char* first = offset.data() + (hex ? 2 : 0);
  const char* last = offset.data() + offset.size();
  const auto [end, status] = std::from_chars(first, last, index, hex ? 16 : 10);
  // The offset must be used up to its last character and lie below kEepromTransferBytes. For
  // example, "0x1F=AB" and "31=AB" both give offset 31, while "31k=AB" is refused.
  if (status != std::errc() || end != last || index >= kEepromTransferBytes) return std::nullopt;
  // The text after '=' is read by ParseHexField, the same reader the table's cells use.
  return images::EepromCellEdit{index, common::text::ParseHexField(cell.substr(equals + 1))};
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Two lowercase digits per byte, with no separator: {0x0A, 0xFF} becomes "0aff".
  for (const std::uint8_t byte : bytes) text += fmt::format("{:02x}", byte);
  return text;
}

int List(const CommandContext& context) {
  std::string error;
  // The lambda builds in-process simulated adapters with default options when the adapter option
  // asks for simulated ones.
  auto transport = common::hid::OpenTransport(
      context.options.adapter, [](int count) { return sim::MakeInProcessTransport(sim::SimOptions{}, count); }, error);
  if (!transport) {
    context.err << error << '\n';
    return kBadInput;
  }
  nlohmann::json adapters = nlohmann::json::array();
  // Bootloaders are listed too, each with its kind, along with the adapters.
  for (const link::FoundDevice& device : link::FindAdapters(*transport)) {
    adapters.push_back({{"path", device.path}, {"version", device.version}, {"kind", link::KindName(device.kind)}});
    if (!context.options.json) {
      context.out << fmt::format("{}  {:04x}:{:04x} v{:04x}  {}\n", device.path, device.vendor_id, device.product_id,
                                 device.version, link::KindName(device.kind));
    }
  }
  // The JSON object is printed even when the array is empty, and it comes before the error lines
  // on stderr.
  if (context.options.json) context.out << nlohmann::json{{"adapters", adapters}}.dump() << '\n';
  if (!adapters.empty()) return kSuccess;
  context.err << fmt::format("orvik-cli: no adapter or bootloader ({:04x}:{:04x}) found on {}\n", kAdapterVendorId,
                             kAdapterProductId, context.options.adapter);
  // Describes nodes with the adapter's vendor and product IDs that could not be opened, so the
  // user sees why none were found.
  const std::string diagnosis = common::hid::DescribeUnopenableNodes(
      transport->UnopenableNodes(kAdapterVendorId, kAdapterProductId), context.options.language);
  if (!diagnosis.empty()) context.err << "orvik-cli: " << diagnosis << '\n';
  return kNoAdapter;
}

int Connect(const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  std::string error;
  auto session = CommandSession::Open(context, *IC_type, error);
  if (!session) {
    context.err << error << '\n';
    return kBadInput;
  }
  // Connect returns a code only when it refused; no code means success.
  const int code = session->Connect().value_or(kSuccess);
  // The device path is reported only while the link is open, otherwise as an empty string.
  return session->Report(
      code, {{"connected", code == kSuccess},
             {"adapter", context.options.adapter},
             {"device", session->workstation().link().is_open() ? session->workstation().link().device_path() : ""},
             {"version", session->workstation().link().version_text()}});
}

int Program(const OperationArguments& arguments, const CommandContext& context) {
  // ChipToProgram takes the file and the log, so a production file can choose the chip and an
  // unusable log is refused before connecting.
  const auto IC_type = ChipToProgram(context, arguments.file, arguments.log);
  if (!IC_type) return kBadInput;
  SessionRequest request;
  request.production_log = arguments.log;
  return RunConnected(
      context, *IC_type,
      [&](CommandSession& session, nlohmann::json& extra) {
        session.operations().OpenFile(common::files::PathFromUtf8(arguments.file));
        // The length goes into the report before the write, so it is there even when the write
        // fails.
        extra["length"] = session.buffers().write.length;
        const int code = session.OneClickWrite();
        if (code == kInterrupted) {
          context.err << "orvik-cli: interrupted: the chip may now be partly erased or written; run program again to "
                         "write it whole\n";
        }
        return code;
      },
      request);
}

int ReadFlash(const OperationArguments& arguments, const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json& extra) {
    const int code = session.Run([&] { session.operations().ReadFlash(); });
    if (code != kSuccess) return code;
    // The span covers the chip entry's plain_read_length bytes of the read buffer, and the length,
    // checksum and saved file all use exactly those bytes.
    const std::span<const std::uint8_t> read(session.buffers().read.data(),
                                             shell::FindChip(*IC_type)->plain_read_length);
    extra["length"] = read.size();
    extra["checksum"] = common::hex::ImageChecksum(read);
    return SaveBytes(context, arguments.out, read);
  });
}

int ReadConfig(const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json& extra) {
    const int code = session.Run([&] { session.operations().ReadConfig(); });
    // The configuration words go into the report only when the read succeeded.
    if (code == kSuccess) extra["config"] = HexBytes(session.operations().config_copy());
    return code;
  });
}

int WriteConfig(const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  // Refused before RunConnected, so a chip without configuration-word writes never touches the
  // adapter.
  if (Lacks(context, *IC_type, operations::Needs::kConfigWordWrite)) return kBadInput;
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json&) {
    return session.Run([&] { session.operations().WriteConfig(); });
  });
}

// Enters trim mode, writes the trim page's bytes and leaves trim mode again.
int Trim(const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json& extra) {
    auto& operations = session.operations();
    const auto answer = [](link::LinkStatusCode code) {
      return [code](const link::LinkStatus& status) { return status.code == code; };
    };
    // This run ends at the programming-mode answer or when the view reports the operation
    // finished; the latter is how a refusal shows up.
    const int entered = session.Run(
        [&] { operations.ToggleTrimMode(); },
        [&](const link::LinkStatus& status) { return status.code == ST_PROG_MODE || session.view().finished(); });
    // Entering ends at the programming-mode answer; a refusal ran the finish routine.
    if (entered != kSuccess) return entered;
    const int written = session.Run([&] { operations.WriteTrim(); }, answer(ST_TRIM));
    // The trim bytes are reported whether or not the write succeeded.
    extra["trim"] = HexBytes(session.workstation().pages().TrimWordWrite(*IC_type));
    // Trim mode is left even after a failed write. The result of leaving is not checked, so the
    // exit code is the write's.
    session.Run([&] { operations.ToggleTrimMode(); }, answer(ST_EXIT_PROG));
    return written;
  });
}

int EepromWrite(const OperationArguments& arguments, const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  if (Lacks(context, *IC_type, operations::Needs::kEeprom)) return kBadInput;
  // At least one source of bytes is required; --set alone edits whatever the session's buffer
  // already holds.
  if (arguments.file.empty() && arguments.cells.empty()) {
    context.err << "eeprom write: give FILE, --set OFFSET=BYTE, or both\n";
    return kBadInput;
  }
  std::array<std::uint8_t, kEepromTransferBytes> data;
  // Bytes the file does not cover start out as the erased value.
  data.fill(common::hex::kErased);
  images::EepromFile loaded;
  if (!arguments.file.empty()) {
    loaded = images::LoadEepromFile(common::files::PathFromUtf8(arguments.file), data);
    if (!loaded.refusal.empty()) {
      context.err << loaded.refusal << '\n';
      return kBadInput;
    }
  }
  std::vector<images::EepromCellEdit> edits;
  // Every --set is parsed before the adapter is touched, so one bad cell refuses the whole
  // command.
  for (const std::string& cell : arguments.cells) {
    const auto edit = ParseCell(cell);
    if (!edit) {
      context.err << "--set: expected OFFSET=BYTE with OFFSET below " << kEepromTransferBytes << ", not '" << cell
                  << "'\n";
      return kBadInput;
    }
    edits.push_back(*edit);
  }
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json& extra) {
    // Only the file's loaded length is copied into the session's buffer. The edits then go through
    // EditEepromCell, as the table would apply them.
    std::copy_n(data.begin(), loaded.length, images::EepromWriteData(session.buffers(), *IC_type).begin());
    for (const auto& edit : edits) session.workstation().EditEepromCell(edit);
    extra["length"] = loaded.length;
    return session.Run([&] { session.operations().WriteEeprom(); });
  });
}

int EepromRead(const OperationArguments& arguments, const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  const shell::ChipEntry& chip = *shell::FindChip(*IC_type);
  if (Lacks(context, *IC_type, operations::Needs::kEeprom)) return kBadInput;
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json& extra) {
    const int code = session.Run([&] { session.operations().ReadEeprom(); });
    if (code != kSuccess) return code;
    auto read = images::EepromReadData(session.buffers(), *IC_type);
    // For kEepromBuffers chips, only the first kEepromTransferBytes of the read are kept.
    if (chip.eeprom == shell::EepromKind::kEepromBuffers) read = read.first(kEepromTransferBytes);
    extra["length"] = read.size();
    // The bytes go into the report as hex only when they are not being saved to a file.
    if (arguments.out.empty()) extra["eeprom"] = HexBytes(read);
    return SaveBytes(context, arguments.out, read);
  });
}

int EraseSerial(const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  if (Lacks(context, *IC_type, operations::Needs::kSerialCode)) return kBadInput;
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json&) {
    return session.Run([&] { session.operations().EraseSerialCode(); });
  });
}

int Power(const OperationArguments& arguments, const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  struct Choice {
    void (operations::ProgrammingOperations::*press)();
    link::LinkStatusCode answer;
  };
  // Maps each supply to the operation to call and the status code whose arrival ends the run.
  static const std::map<std::string, Choice> kChoices{
      {"3v", {&operations::ProgrammingOperations::PowerOn3V, ST_POWER_3V}},
      {"5v", {&operations::ProgrammingOperations::PowerOn5V, ST_POWER_5V}},
      {"off", {&operations::ProgrammingOperations::PowerOff, ST_POWER_OFF}}};
  // at() always finds a key, because the transform on SUPPLY allows only these three.
  const Choice& choice = kChoices.at(arguments.supply);
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json&) {
    // Calls the chosen member on the session's operations, then waits until the matching power
    // status arrives.
    return session.Run([&] { (session.operations().*choice.press)(); },
                       [&](const link::LinkStatus& status) { return status.code == choice.answer; });
  });
}

}  // namespace

void AddOperationCommands(CLI::App& app, Commands& commands) {
  // A single OperationArguments is bound by every subcommand: program and eeprom write both fill
  // file, and read and eeprom read both fill out.
  auto arguments = std::make_shared<OperationArguments>();
  const auto add = [&](CLI::App* subcommand, std::function<int(const CommandContext&)> run) {
    commands.push_back({subcommand, std::move(run)});
  };

  add(app.add_subcommand("list", "List the adapters (and bootloaders) present"), List);
  add(app.add_subcommand("connect", "Find the adapter and check its firmware version"), Connect);

  CLI::App* program = app.add_subcommand(
      "program", "One-click write: erase, configuration, write and verify FILE (a production file selects its chip)");
  program->add_option("FILE", arguments->file, "Intel HEX (.hex), binary (.bin) or production file (.vx, .nvx, .mvx)")
      ->required();
  AddLogOption(*program, arguments->log);
  add(program, [arguments](const CommandContext& context) { return Program(*arguments, context); });

  CLI::App* read = app.add_subcommand("read", "Read the chip's flash");
  read->add_option("--out", arguments->out, "Save the bytes read: Intel HEX when FILE ends in .hex, raw otherwise");
  add(read, [arguments](const CommandContext& context) { return ReadFlash(*arguments, context); });

  add(app.add_subcommand("read-config", "Read the chip's configuration words back and check them"), ReadConfig);
  add(app.add_subcommand("write-config", "Erase the information block and write the configuration page's words"),
      WriteConfig);
  add(app.add_subcommand("trim", "Enter trim mode, write the trim page's bytes and leave trim mode"), Trim);

  CLI::App* eeprom = app.add_subcommand("eeprom", "Write or read the chip's data EEPROM");
  eeprom->require_subcommand(1);
  CLI::App* eeprom_write = eeprom->add_subcommand(
      "write", "Write the EEPROM's first KiB (from FILE, with cells set as the EEPROM table edits them) and verify it");
  eeprom_write->add_option("FILE", arguments->file, "Intel HEX (.hex) or binary (.bin), from address 0");
  eeprom_write->add_option("--set", arguments->cells,
                           "OFFSET=BYTE: a cell edited as in the EEPROM table (OFFSET decimal or 0x.., BYTE "
                           "hexadecimal), after FILE; repeatable");
  add(eeprom_write, [arguments](const CommandContext& context) { return EepromWrite(*arguments, context); });
  CLI::App* eeprom_read = eeprom->add_subcommand("read", "Read the EEPROM");
  eeprom_read->add_option("--out", arguments->out, "Save the bytes read: Intel HEX for .hex, raw otherwise");
  add(eeprom_read, [arguments](const CommandContext& context) { return EepromRead(*arguments, context); });

  add(app.add_subcommand("erase-serial", "Erase the serial code (system block) and rewrite the configuration"),
      EraseSerial);

  CLI::App* power = app.add_subcommand("power", "Power the target at 3 V or 5 V, or switch it off");
  power->add_option("SUPPLY", arguments->supply, "3v, 5v or off")
      ->required()
      ->transform(CLI::IsMember({"3v", "5v", "off"}, CLI::ignore_case));
  add(power, [arguments](const CommandContext& context) { return Power(*arguments, context); });
}

}  // namespace workstation::cli
