/*
 * Implements `vx create` and `vx info`. Create opens an image for the chosen chip and takes the
 * configuration bytes from that chip's page as Parameters.ini holds them. It passes both to
 * CreateProductionFile, which asks ChosenPath where to write. Info opens a file the way the
 * programming page does and reports what it found. Both commands share one VxArguments filled
 * during parsing, and each prints notices or a JSON report.
 */
#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/files/utf8_path.h"
#include "workstation/chippages/chip_pages.h"
#include "workstation/cli/chip_option.h"
#include "workstation/cli/command.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/cli/print_notices.h"
#include "workstation/images/open_image.h"
#include "workstation/images/production_file.h"

namespace workstation::cli {
namespace {

// Shared by create and info; info stores its FILE argument in image and leaves out and mode
// unused.
struct VxArguments {
  std::string image;
  std::string out;
  // The default 2 is the value the --mode map gives "none", so omitting --mode selects the .vx
  // form.
  int mode = 2;  // the anti-serial-code selection: 0 normal, 1 high-end, 2 none
};

// Where --out puts the file: into a folder under the suggested name, else
// at the path given (its extension may already be the one the file gets).
std::filesystem::path ChosenPath(const std::filesystem::path& out, const images::ProductionFilePlan& plan) {
  // Uses the error_code overload, so a path that is missing or cannot be examined counts as not a
  // folder instead of throwing.
  std::error_code error;
  if (std::filesystem::is_directory(out, error)) return out / common::files::PathFromUtf8(plan.suggested_name);
  std::filesystem::path chosen = out;
  // A path ends the same with or without the plan's extension: with ".vx", both "out/a.vx" and
  // "out/a" become "out/a". A different extension, such as ".bin", is kept.
  if (chosen.extension() == common::files::PathFromUtf8(plan.extension)) chosen.replace_extension();
  return chosen;
}

int Create(const VxArguments& arguments, const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  const auto language = context.options.language;
  auto image = std::make_unique<images::WriteImage>();
  // Erases the buffer before the image is read into it, so bytes the image does not cover hold the
  // erased fill.
  common::hex::Erase(image->buffer);
  images::OpenImageOutcome opened =
      images::OpenImageFile(*image, common::files::PathFromUtf8(arguments.image), *IC_type, language);
  // Notices from opening come first, and creation reports into the same list.
  images::Notices notices = opened.notices;

  // The configuration byte comes from the chip's page as Parameters.ini keeps it.
  auto pages = std::make_unique<chippages::ChipPages>(common::ini::PrivateProfile(ParametersPath(context.options)),
                                                      opened.IC_type, language);
  const auto written = images::CreateProductionFile(
      *image, opened.IC_type, pages->ProductionFileBytes(opened.IC_type), arguments.mode,
      std::chrono::system_clock::now(), language,
      [&](const images::ProductionFilePlan& plan, std::string_view) {
        return ChosenPath(common::files::PathFromUtf8(arguments.out), plan);
      },
      notices);
  const bool created = written.has_value();
  if (context.options.json) {
    // "file" is empty text when nothing was written.
    context.out << nlohmann::json{{"file", created ? common::files::Utf8Of(*written) : ""},
                                  {"ic_type", opened.IC_type},
                                  {"length", image->length},
                                  {"created", created},
                                  {"messages", NoticeTexts(notices)}}
                       .dump()
                << '\n';
  } else {
    PrintNotices(context, notices);
  }
  // An empty result from CreateProductionFile is the only failure checked here, and it exits as
  // kBadInput.
  return created ? kSuccess : kBadInput;
}

int Info(const VxArguments& arguments, const CommandContext& context) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return kBadInput;
  auto image = std::make_unique<images::WriteImage>();
  const images::OpenImageOutcome opened =
      images::OpenImageFile(*image, common::files::PathFromUtf8(arguments.image), *IC_type, context.options.language);
  const auto& file = opened.production_file;
  // Counts as read only when a production-file result exists and carries an IC_type; otherwise the
  // cfg0, anti_serial_selection and eeprom_block fields stay out of the report.
  const bool read = file && file->IC_type.has_value();
  // An image the page would load is still no production file.
  if (!file) context.err << arguments.image << ": not a production file (.vx, .nvx, .mvx)\n";
  if (context.options.json) {
    nlohmann::json report{{"file", arguments.image},
                          {"ic_type", opened.IC_type},
                          {"length", image->length},
                          {"checksum", image->checksum},
                          {"loaded", read && image->file_loaded},
                          {"messages", NoticeTexts(opened.notices)}};
    if (read && file->config_byte) report["cfg0"] = *file->config_byte;
    if (read && file->anti_serial_selection) report["anti_serial_selection"] = *file->anti_serial_selection;
    if (read) report["eeprom_block"] = file->eeprom_block_loaded;
    context.out << report.dump() << '\n';
  } else {
    PrintNotices(context, opened.notices);
  }
  // Success also needs the image to report the file as loaded.
  return read && image->file_loaded ? kSuccess : kBadInput;
}

}  // namespace

void AddProductionFileCommands(CLI::App& app, Commands& commands) {
  CLI::App* vx = app.add_subcommand("vx", "Create or inspect production files (.vx, .nvx, .mvx)");
  // Exactly one of create or info must follow `vx`.
  vx->require_subcommand(1);
  auto arguments = std::make_shared<VxArguments>();

  CLI::App* create = vx->add_subcommand(
      "create", "Bundle IMAGE with the chip's configuration byte (from Parameters.ini) into a production file");
  create->add_option("IMAGE", arguments->image, "Intel HEX (.hex) or binary (.bin) image")->required();
  create->add_option("--out", arguments->out, "File to write (its extension follows the mode), or a folder")
      ->required();
  create
      ->add_option("--mode", arguments->mode,
                   "Anti-serial-code mode of ZQ4905/ZQ4904/ZQ4903 files: normal (.mvx), high (.nvx) or none (.vx)")
      ->transform(CLI::CheckedTransformer(std::map<std::string, int>{{"normal", 0}, {"high", 1}, {"none", 2}}))
      ->option_text("normal|high|none");
  commands.push_back({create, [arguments](const CommandContext& context) { return Create(*arguments, context); }});

  CLI::App* info = vx->add_subcommand("info", "Open a production file as the programming page does");
  info->add_option("FILE", arguments->image, "Production file (.vx, .nvx, .mvx)")->required();
  commands.push_back({info, [arguments](const CommandContext& context) { return Info(*arguments, context); }});
}

}  // namespace workstation::cli
