#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The programming page's two file dialogs: their filters, as the page gives
// them ("description|pattern;pattern|…"), and the seam through which the
// page asks a user (or a test, or a command-line option) for a path.
namespace workstation::images {

inline constexpr std::string_view kOpenImageFilter = "烧录文件(*.hex/*.vx/*.nvx/*.mvx)|*.hex;*.vx;*.nvx;*.mvx|";
inline constexpr std::string_view kSaveProductionFilter = "Save Files (*.vx)|*.vx||";

struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;

  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// The pairs of a filter text; a pair without patterns ends it.
[[nodiscard]] std::vector<FileFilter> ParseFileFilter(std::string_view filter);

// Asks for a path; nullopt when the user cancelled.
class PathChooser {
 public:
  virtual ~PathChooser() = default;
  virtual std::optional<std::filesystem::path> ChooseFileToOpen(std::string_view filter) = 0;
  virtual std::optional<std::filesystem::path> ChooseFileToSave(std::string_view suggested_name,
                                                                std::string_view filter) = 0;
};

}  // namespace workstation::images
