/*
 * Adds the update subcommand. It opens an update session on the chosen adapter, writes the image
 * through it and reports the outcome.
 */
#include <memory>
#include <string>

#include "common/files/utf8_path.h"
#include "updater/cli/command.h"
#include "updater/cli/flashgate_cli.h"
#include "updater/cli/update_session.h"

namespace updater::cli {
namespace {

int Update(const std::string& file, const CommandContext& context) {
  std::string error;
  auto session = UpdateSession::Open(context, error);
  if (!session) {
    // The error text comes from opening the transport. No connect has been tried at this point.
    context.err << error << '\n';
    return kBadInput;
  }
  // Update runs first. Its exit code goes to Report, which adds the file name to the JSON output
  // and returns the same code.
  return session->Report(session->Update(core::OpenFirmwareImage(common::files::PathFromUtf8(file))), {{"file", file}});
}

}  // namespace

void AddUpdateCommand(CLI::App& app, Commands& commands) {
  auto file = std::make_shared<std::string>();
  CLI::App* update = app.add_subcommand(
      "update", "Write FILE into the adapter through its bootloader: erase, 32-byte writes echoed back, finish");
  update->add_option("FILE", *file, "Firmware image: Intel HEX (.hex) or binary (.bin), up to 64 KiB")->required();
  commands.push_back({update, [file](const CommandContext& context) { return Update(*file, context); }});
}

}  // namespace updater::cli
