/*
 * Decides which chip a command runs for, either from --chip or from the IC_type last saved in
 * Parameters.ini. It reports problems on the command's stderr. For a one-click write, it also
 * checks the image file and the log before any adapter is opened.
 */
#include "workstation/cli/chip_option.h"

#include <fmt/format.h>

#include "common/files/utf8_path.h"
#include "workstation/cli/log_option.h"
#include "workstation/images/open_image.h"
#include "workstation/shell/chip_catalogue.h"
#include "workstation/shell/init_parameters.h"

namespace workstation::cli {

std::filesystem::path ParametersPath(const GlobalOptions& options) {
  return options.settings ? *options.settings / "Parameters.ini" : shell::ParametersIniPath();
}

ChipChoice ResolveChip(const GlobalOptions& options) {
  const auto& option = options.chip;
  // Without --chip, the saved value is used. When that value names no chip, `ignored` holds it,
  // the choice falls back to saved.IC_type, and the warning names both values and the label of the
  // fallback chip.
  if (!option) {
    const auto path = ParametersPath(options);
    const shell::SavedIcType saved = shell::ReadSavedIcType(common::ini::PrivateProfile(path));
    if (!saved.ignored) return {saved.IC_type, {}, {}};
    return {
        saved.IC_type,
        {},
        fmt::format("orvik-cli: {} holds m_ictype={}, which names no chip; using {} ({})", common::files::Utf8Of(path),
                    *saved.ignored, saved.IC_type, shell::FindChip(saved.IC_type)->label)};
  }

  // Looks the option up as a name or number. A miss leaves IC_type empty and sets only the error.
  if (const shell::ChipEntry* chip = shell::FindChipByName(*option)) return {chip->IC_type, {}, {}};
  return {std::nullopt, "--chip: no chip '" + *option + "' (see orvik-cli chips)", {}};
}

std::optional<int> ChosenChip(const CommandContext& context) {
  const ChipChoice choice = ResolveChip(context.options);
  // A warning is printed even though a chip was chosen; the error is printed only when there is no
  // chip.
  if (!choice.warning.empty()) context.err << choice.warning << '\n';
  if (!choice.IC_type) context.err << choice.error << '\n';
  return choice.IC_type;
}

std::optional<int> ChipToProgram(const CommandContext& context, const std::string& file,
                                 const std::optional<std::filesystem::path>& log) {
  const auto IC_type = ChosenChip(context);
  if (!IC_type) return std::nullopt;
  // The file is probed for the chosen chip. The probe's own IC_type is what this returns, since a
  // production file can name a different chip.
  const images::ImageProbe probe =
      images::ProbeImageFile(common::files::PathFromUtf8(file), *IC_type, context.options.language);
  if (!probe.usable) {
    for (const images::Notice& notice : probe.notices) context.err << notice.text << '\n';
    return std::nullopt;
  }
  // The log is checked last, after the image, and still before any adapter is touched.
  if (!LogUsable(context, log)) return std::nullopt;
  return probe.IC_type;
}

}  // namespace workstation::cli
