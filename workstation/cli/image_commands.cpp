/*
 * Adds the image info and image dump commands, which read a file without touching an adapter. info
 * opens the file for the chosen chip as the programming page does and reports its checksum and
 * notices, as JSON or as notice lines. dump loads the file with the workstation's rules and prints
 * the hex dump of its trimmed contents.
 */
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/files/utf8_path.h"
#include "common/hex/hex_dump.h"
#include "common/hex/image_loader.h"
#include "workstation/cli/chip_option.h"
#include "workstation/cli/command.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/cli/print_notices.h"
#include "workstation/images/open_image.h"

namespace workstation::cli {
namespace {

struct ImageArguments {
  std::string file;
};

int ImageInfo(const ImageArguments& arguments, const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;

  auto image = std::make_unique<images::WriteImage>();
  const images::OpenImageOutcome outcome =
      images::OpenImageFile(*image, common::files::PathFromUtf8(arguments.file), *IC_type, context.options.language);

  // In JSON mode, the notices go into the report instead of being printed.
  if (context.options.json) {
    const nlohmann::json messages = NoticeTexts(outcome.notices);
    const nlohmann::json report{{"file", arguments.file},       {"ic_type", outcome.IC_type},
                                {"length", image->length},      {"checksum", image->checksum},
                                {"loaded", image->file_loaded}, {"messages", messages}};
    context.out << report.dump() << '\n';
  } else {
    PrintNotices(context, outcome.notices);
  }
  // The exit code follows whether the file loaded, whatever the notices said.
  return image->file_loaded ? kSuccess : kBadInput;
}

int ImageDump(const ImageArguments& arguments, const CommandContext& context) {
  auto image = std::make_unique<common::hex::ImageBuffer>();
  const auto result =
      common::hex::LoadImageFile(common::files::PathFromUtf8(arguments.file), *image, common::hex::kWorkstationRules);
  // The loader's message is printed even when data did load, and the dump still follows it.
  if (!result.message.empty()) context.err << result.message << '\n';
  const std::uint32_t length = common::hex::TrimmedLength(*image, result.value);
  if (length == 0) {
    // Only when the loader gave no message of its own, so an empty image is never reported twice.
    if (result.message.empty()) context.err << arguments.file << ": no image data\n";
    return kBadInput;
  }
  std::string dump = common::hex::HexDump({image->data(), length}, "\n");
  // The output always ends with a newline, whatever the dump's last line was.
  if (dump.back() != '\n') dump += '\n';
  context.out << dump;
  return kSuccess;
}

}  // namespace

void AddImageCommands(CLI::App& app, Commands& commands) {
  CLI::App* image = app.add_subcommand("image", "Inspect program images (Intel HEX, binary)");
  image->require_subcommand(1);
  // One ImageArguments serves both subcommands, since require_subcommand(1) lets only one of them
  // run.
  auto arguments = std::make_shared<ImageArguments>();

  CLI::App* info =
      image->add_subcommand("info", "Open FILE as the programming page does: checksum, or the message that refuses it");
  info->add_option("FILE", arguments->file, "Intel HEX (.hex), binary (.bin) or production file (.vx, .nvx, .mvx)")
      ->required();
  commands.push_back({info, [arguments](const CommandContext& context) { return ImageInfo(*arguments, context); }});

  CLI::App* dump = image->add_subcommand("dump", "Print the hex dump of the image in FILE");
  dump->add_option("FILE", arguments->file, "Intel HEX (.hex) or binary (.bin) image")->required();
  commands.push_back({dump, [arguments](const CommandContext& context) { return ImageDump(*arguments, context); }});
}

}  // namespace workstation::cli
