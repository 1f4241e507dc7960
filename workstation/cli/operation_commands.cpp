#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/files/atomic_file.h"
#include "common/hex/hex_writer.h"
#include "common/hex/image_checksum.h"
#include "common/hex/image_loader.h"
#include "common/hid/transport_choice.h"
#include "common/wire/adapter_wire.h"
#include "sim/in_process.h"
#include "workstation/cli/chip_option.h"
#include "workstation/cli/command.h"
#include "workstation/cli/command_session.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::cli {
namespace {

using common::wire::kAdapterProductId;
using common::wire::kAdapterVendorId;
using common::wire::kAdapterVersion;
using common::wire::kEepromTransferBytes;
using enum link::LinkStatusCode;

constexpr std::uint16_t kBootloaderVersion = 0x0100;

struct OperationArguments {
  std::string file;
  std::string out;
  std::string supply;
};

// Refuses chips that lack what a command needs, before the adapter is touched.
bool Refuse(const CommandContext& context, int IC_type, std::string_view lacking) {
  context.err << shell::FindChip(IC_type)->label << ' ' << lacking << '\n';
  return true;
}

// Saves bytes read from the chip: Intel HEX for a .hex name, raw otherwise.
int SaveBytes(const CommandContext& context, const std::string& path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) return kSuccess;
  std::string text;
  if (common::hex::LowerCaseExtension(path) == "hex") {
    text = common::hex::WriteHexText(bytes);
  } else {
    text.assign(bytes.begin(), bytes.end());
  }
  const std::string error = common::files::WriteFileAtomically(path, text);
  if (error.empty()) return kSuccess;
  context.err << path << ": " << error << '\n';
  return kBadInput;
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) text += fmt::format("{:02x}", byte);
  return text;
}

int List(const CommandContext& context) {
  std::string error;
  auto transport = common::hid::OpenTransport(
      context.options.adapter, [] { return sim::MakeInProcessTransport(sim::SimOptions{}); }, error);
  if (!transport) {
    context.err << error << '\n';
    return kBadInput;
  }
  nlohmann::json adapters = nlohmann::json::array();
  for (const auto& device : transport->Enumerate()) {
    if (device.vendor_id != kAdapterVendorId || device.product_id != kAdapterProductId) continue;
    const char* kind = device.version == kAdapterVersion      ? "adapter"
                       : device.version == kBootloaderVersion ? "bootloader"
                                                              : "other";
    adapters.push_back({{"path", device.path}, {"version", device.version}, {"kind", kind}});
    if (!context.options.json) {
      context.out << fmt::format("{}  {:04x}:{:04x} v{:04x}  {}\n", device.path, device.vendor_id, device.product_id,
                                 device.version, kind);
    }
  }
  if (context.options.json) context.out << nlohmann::json{{"adapters", adapters}}.dump() << '\n';
  if (!adapters.empty()) return kSuccess;
  context.err << fmt::format("orvik-cli: no adapter or bootloader ({:04x}:{:04x}) found on {}\n", kAdapterVendorId,
                             kAdapterProductId, context.options.adapter);
  if (const auto unopenable = transport->UnopenableNodes(); !unopenable.empty()) {
    context.err << fmt::format(
        "orvik-cli: this user may not open {}; to reach the adapter without root, install the udev rule "
        "packaging/99-orvik-adapter.rules (see README)\n",
        fmt::join(unopenable, ", "));
  }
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
  const int code = session->Connect().value_or(kSuccess);
  return session->Report(
      code, {{"connected", code == kSuccess},
             {"adapter", context.options.adapter},
             {"device", session->workstation().link().is_open() ? session->workstation().link().device_path() : ""},
             {"version", session->workstation().link().version_text()}});
}

int Program(const OperationArguments& arguments, const CommandContext& context) {
  auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  {
    // Refuse an unusable file before the adapter is touched; a production
    // file names the chip the session is for.
    auto probe = std::make_unique<images::WriteImage>();
    const auto opened = images::OpenImageFile(*probe, arguments.file, *IC_type, context.options.language);
    if (!probe->file_loaded) {
      for (const images::Notice& notice : opened.notices) context.err << notice.text << '\n';
      return kBadInput;
    }
    if (shell::FindChip(opened.IC_type) != nullptr) IC_type = opened.IC_type;
  }
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json& extra) {
    session.operations().OpenFile(arguments.file);
    extra["length"] = session.buffers().write.length;
    return session.Run([&] { session.operations().OneClickWrite(); });
  });
}

int ReadFlash(const OperationArguments& arguments, const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json& extra) {
    const int code = session.Run([&] { session.operations().ReadFlash(); });
    if (code != kSuccess) return code;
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
    if (code == kSuccess) extra["config"] = HexBytes(session.operations().config_copy());
    return code;
  });
}

int WriteConfig(const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  if (shell::FindChip(*IC_type)->programming.config_word_steps == 0 &&
      Refuse(context, *IC_type, "has no configuration-word write of its own: `program` writes its words")) {
    return kBadInput;
  }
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
    const int entered = session.Run(
        [&] { operations.ToggleTrimMode(); },
        [&](const link::LinkStatus& status) { return status.code == ST_PROG_MODE || session.view().finished(); });
    // Entering ends at the programming-mode answer; a refusal ran the finish routine.
    if (entered != kSuccess) return entered;
    const int written = session.Run([&] { operations.WriteTrim(); }, answer(ST_TRIM));
    extra["trim"] = HexBytes(session.workstation().pages().TrimWordWrite(*IC_type));
    session.Run([&] { operations.ToggleTrimMode(); }, answer(ST_EXIT_PROG));
    return written;
  });
}

int EepromWrite(const OperationArguments& arguments, const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  if (shell::FindChip(*IC_type)->eeprom == shell::EepromKind::kNoEeprom && Refuse(context, *IC_type, "has no EEPROM")) {
    return kBadInput;
  }
  // The adapter writes one KiB whatever the chip holds; more would be lost.
  auto file = std::make_unique<common::hex::ImageBuffer>();
  const auto loaded = common::hex::LoadImageFile(arguments.file, *file, common::hex::kWorkstationRules);
  const std::uint32_t length = common::hex::TrimmedLength(*file, loaded.value);
  if (length == 0 || length > kEepromTransferBytes) {
    if (!loaded.message.empty()) context.err << loaded.message << '\n';
    context.err << arguments.file << ": "
                << (length == 0 ? std::string("no EEPROM data")
                                : fmt::format("more than the {} bytes an EEPROM write sends", kEepromTransferBytes))
                << '\n';
    return kBadInput;
  }
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json& extra) {
    std::copy_n(file->begin(), length, images::EepromWriteData(session.buffers(), *IC_type).begin());
    extra["length"] = length;
    return session.Run([&] { session.operations().WriteEeprom(); });
  });
}

int EepromRead(const OperationArguments& arguments, const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  const shell::ChipEntry& chip = *shell::FindChip(*IC_type);
  if (chip.eeprom == shell::EepromKind::kNoEeprom && Refuse(context, *IC_type, "has no EEPROM")) return kBadInput;
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json& extra) {
    const int code = session.Run([&] { session.operations().ReadEeprom(); });
    if (code != kSuccess) return code;
    auto read = images::EepromReadData(session.buffers(), *IC_type);
    if (chip.eeprom == shell::EepromKind::kEepromBuffers) read = read.first(kEepromTransferBytes);
    extra["length"] = read.size();
    if (arguments.out.empty()) extra["eeprom"] = HexBytes(read);
    return SaveBytes(context, arguments.out, read);
  });
}

int EraseSerial(const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  if (!shell::FindChip(*IC_type)->programming.serial_code &&
      Refuse(context, *IC_type, "has no serial code (only ZQ4905/ZQ4805, ZQ4904 and ZQ4903/ZQ4803 do)")) {
    return kBadInput;
  }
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
  static const std::map<std::string, Choice> kChoices{
      {"3v", {&operations::ProgrammingOperations::PowerOn3V, ST_POWER_3V}},
      {"5v", {&operations::ProgrammingOperations::PowerOn5V, ST_POWER_5V}},
      {"off", {&operations::ProgrammingOperations::PowerOff, ST_POWER_OFF}}};
  const Choice& choice = kChoices.at(arguments.supply);
  return RunConnected(context, *IC_type, [&](CommandSession& session, nlohmann::json&) {
    return session.Run([&] { (session.operations().*choice.press)(); },
                       [&](const link::LinkStatus& status) { return status.code == choice.answer; });
  });
}

}  // namespace

void AddOperationCommands(CLI::App& app, Commands& commands) {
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
  CLI::App* eeprom_write = eeprom->add_subcommand("write", "Write the first KiB of FILE to the EEPROM and verify it");
  eeprom_write->add_option("FILE", arguments->file, "Intel HEX (.hex) or binary (.bin), from address 0")->required();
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
