/*
 * Adds the info subcommand. It opens a firmware image without any adapter and reports the image's
 * refusal messages and, when the image is accepted, its opened line. The exit code is kSuccess for
 * an accepted image and kBadInput otherwise.
 */
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/files/utf8_path.h"
#include "updater/cli/command.h"
#include "updater/cli/flashgate_cli.h"
#include "updater/core/firmware_image.h"

namespace updater::cli {
namespace {

int Info(const std::string& file, const CommandContext& context) {
  const core::OpenedImage image = core::OpenFirmwareImage(common::files::PathFromUtf8(file));
  // Starts from the refusal messages, so in JSON the opened line, when present, comes last.
  nlohmann::json messages(image.message_boxes);
  if (image.accepted()) messages.push_back(image.OpenedLine());
  if (context.options.json) {
    const nlohmann::json report{
        {"file", file}, {"length", image.length}, {"loaded", image.accepted()}, {"messages", messages}};
    context.out << report.dump() << '\n';
  } else {
    // In text mode refusals go to err and the opened line to out, so out stays empty for a refused
    // file.
    for (const std::string_view box : image.message_boxes) context.err << box << '\n';
    if (image.accepted()) context.out << image.OpenedLine() << '\n';
  }
  return image.accepted() ? kSuccess : kBadInput;
}

}  // namespace

void AddInfoCommand(CLI::App& app, Commands& commands) {
  // FILE is held in a shared string, so the stored command lambda can still read it after this
  // function returns and CLI11 has written it.
  auto file = std::make_shared<std::string>();
  CLI::App* info = app.add_subcommand(
      "info", "Open FILE as the updater's 打开文件 does: its length, or the message that refuses it");
  info->add_option("FILE", *file, "Firmware image: Intel HEX (.hex) or binary (.bin)")->required();
  commands.push_back({info, [file](const CommandContext& context) { return Info(*file, context); }});
}

}  // namespace updater::cli
