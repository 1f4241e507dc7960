/*
 * Turns the page's filter text into Qt's name-filter string and runs the platform's modal Open and
 * Save dialogs over the parent widget. Each returns the chosen file as a filesystem path, or
 * nothing when the user cancels.
 */
#include "workstation/gui/file_dialog_chooser.h"

#include <QFileDialog>
#include <QStringList>

#include "common/gui/text.h"

namespace workstation::gui {

using common::gui::FromUtf8;

namespace {

std::optional<std::filesystem::path> PathOf(const QString& chosen) {
  // A cancelled dialog returns an empty string, so empty means no choice was made.
  if (chosen.isEmpty()) return std::nullopt;
  // Goes through UTF-16 rather than a narrow string, so the name's characters reach the path
  // unchanged.
  return std::filesystem::path(chosen.toStdU16String());
}

}  // namespace

QString QtNameFilters(std::string_view filter) {
  QStringList filters;
  for (const images::FileFilter& parsed : images::ParseFileFilter(filter)) {
    QStringList patterns;
    for (const std::string& pattern : parsed.patterns) patterns.push_back(FromUtf8(pattern));
    // Qt reads the patterns from the last parentheses, so the description keeps its own.
    filters.push_back(FromUtf8(parsed.description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')'));
  }
  // Qt separates entries with a double semicolon, e.g. "Hex (*.hex);;All (*.*)".
  return filters.join(QStringLiteral(";;"));
}

std::optional<std::filesystem::path> FileDialogChooser::ChooseFileToOpen(std::string_view filter) {
  return PathOf(QFileDialog::getOpenFileName(parent_, QString(), QString(), QtNameFilters(filter)));
}

std::optional<std::filesystem::path> FileDialogChooser::ChooseFileToSave(std::string_view suggested_name,
                                                                         std::string_view filter) {
  return PathOf(QFileDialog::getSaveFileName(parent_, QString(), FromUtf8(suggested_name), QtNameFilters(filter)));
}

}  // namespace workstation::gui
