#pragma once

#include <QString>
#include <QWidget>

#include "workstation/images/file_dialogs.h"

namespace workstation::gui {

// The page's filter text as a Qt name filter list ("description (*.a *.b)").
[[nodiscard]] QString QtNameFilters(std::string_view filter);

// The Open and Save dialogs of the platform.
class FileDialogChooser final : public images::PathChooser {
 public:
  explicit FileDialogChooser(QWidget* parent) : parent_(parent) {}

  std::optional<std::filesystem::path> ChooseFileToOpen(std::string_view filter) override;
  std::optional<std::filesystem::path> ChooseFileToSave(std::string_view suggested_name,
                                                        std::string_view filter) override;

 private:
  QWidget* parent_;
};

}  // namespace workstation::gui
