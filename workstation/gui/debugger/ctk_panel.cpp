/*
 * Builds the CTK panel from CtkFields in one pass. Each field becomes a combo box or a line edit,
 * filled from the parameters as they are now, and is placed with its label in a grid of two pairs
 * per row. Every user change goes straight to AssignCtkValue under the field's key. The panel
 * never reads the parameters again after construction.
 */
#include "workstation/gui/debugger/ctk_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "workstation/debugger/ctk_fields.h"

namespace workstation::gui::debugger {
namespace {

namespace core = ::workstation::debugger;

constexpr int kColumns = 2;  // label and control pairs side by side

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

CtkPanel::CtkPanel(core::CtkParameters& ctk, QWidget* parent) : QWidget(parent), ctk_(ctk) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  int place = 0;
  // The lambdas keep a reference to each field, so the range CtkFields returns must outlive the
  // panel.
  for (const core::CtkField& field : core::CtkFields()) {
    const QString key = Text(field.access.key);
    QWidget* control = nullptr;
    if (field.entry == core::CtkEntry::kCombo) {
      auto* combo = new QComboBox(this);
      for (const core::ComboEntry& entry : field.entries) combo->addItem(Text(entry.text));
      combo->setCurrentIndex(core::SetUpEntryIndex(field, ctk_));
      // The connection is made after the initial index is set, so building the panel stores
      // nothing. The index −1 that a cleared box reports is skipped.
      connect(combo, &QComboBox::currentIndexChanged, this, [this, &field](int index) {
        if (index >= 0)
          core::AssignCtkValue(ctk_, field.access.key, field.entries[static_cast<std::size_t>(index)].text);
      });
      control = combo;
    } else {
      auto* edit = new QLineEdit(QString::fromStdString(core::SetUpText(field, ctk_)), this);
      if (field.entry == core::CtkEntry::kDecimal) {
        // For a decimal field, limit is the largest value accepted; for a hexadecimal field, it is
        // the largest number of digits.
        edit->setValidator(new QIntValidator(0, static_cast<int>(field.limit), edit));
      } else {
        edit->setMaxLength(static_cast<int>(field.limit));
        // Only hexadecimal digits can be typed, in either case, and an empty text is accepted.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]*")), edit));
      }
      connect(edit, &QLineEdit::textEdited, this, [this, &field](const QString& text) {
        core::AssignCtkValue(ctk_, field.access.key, text.toStdString());
      });
      control = edit;
    }
    control->setObjectName(key);
    const QString label = Text(field.label);
    control->setAccessibleName(label);
    // Place 3 goes to row 1, with its label in column 2 and its control in column 3.
    const int row = place / kColumns;
    const int column = 2 * (place % kColumns);
    grid->addWidget(new QLabel(label, this), row, column);
    grid->addWidget(control, row, column + 1);
    ++place;
  }
}

}  // namespace workstation::gui::debugger
