/*
 * Builds a lower and an upper line edit for each graph kind, each bound to the session's Y limits.
 * Typing writes straight through SetYLimits, and finishing an edit rewrites the fields from the
 * session's settings, so they end up showing what the session holds. The edits are kept in edits_,
 * indexed by kind and end.
 */
#include "workstation/gui/debugger/y_limits_group.h"

#include <QFormLayout>
#include <QIntValidator>
#include <limits>

#include "workstation/debugger/debug_texts.h"

namespace workstation::gui::debugger {
namespace {

namespace core = ::workstation::debugger;

constexpr int kLower = 0;
constexpr int kUpper = 1;

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

YLimitsGroup::YLimitsGroup(core::DebugSession& page, QWidget* parent)
    : QGroupBox(Text(core::texts::kYLimitsGroup), parent), page_(page) {
  auto* form = new QFormLayout(this);
  // One validator, owned by the group, is shared by every edit and accepts the whole int32 range.
  auto* whole_numbers =
      new QIntValidator(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), this);
  for (const core::GraphKind kind : core::kGraphKinds) {
    for (const int end : {kLower, kUpper}) {
      const QString label = Text(core::texts::kYLimitLabels[static_cast<std::size_t>(kind)][end]);
      auto* field = new QLineEdit(this);
      // The label doubles as object and accessible name, so each edit can be found by its label.
      field->setObjectName(label);
      field->setAccessibleName(label);
      field->setValidator(whole_numbers);
      // textEdited fires only on user typing, not on setText in ShowLimits, so refilling a field
      // never loops back into SetYLimits.
      connect(field, &QLineEdit::textEdited, this, [this, kind] { Edited(kind); });
      connect(field, &QLineEdit::editingFinished, this, [this, kind] { ShowLimits(kind); });
      form->addRow(label, field);
      edit(kind, end) = field;
    }
    // Fills both fields of this graph from the settings once both exist.
    ShowLimits(kind);
  }
}

void YLimitsGroup::SetEditable(bool editable) {
  for (auto& pair : edits_) {
    for (QLineEdit* field : pair) field->setEnabled(editable);
  }
}

// Both edits are read, as the page reads all its controls; one without a
// whole number keeps the graph's limit it had.
void YLimitsGroup::Edited(core::GraphKind kind) {
  // Starting from the current limits lets a field that does not parse, such as "" or "-", keep its
  // old value. With lower "-" and upper "50", only max becomes 50.
  core::YLimits limits = core::LimitsOf(page_.settings(), kind);
  bool lower_ok = false;
  bool upper_ok = false;
  const int lower = edit(kind, kLower)->text().toInt(&lower_ok);
  const int upper = edit(kind, kUpper)->text().toInt(&upper_ok);
  if (lower_ok) limits.min = lower;
  if (upper_ok) limits.max = upper;
  page_.SetYLimits(kind, limits);
}

void YLimitsGroup::ShowLimits(core::GraphKind kind) {
  const core::YLimits limits = core::LimitsOf(page_.settings(), kind);
  for (const auto& [end, value] : {std::pair{kLower, limits.min}, std::pair{kUpper, limits.max}}) {
    const QString text = QString::number(value);
    // An edit already showing the value is left untouched, so its cursor stays put. Text such as
    // "007" is rewritten as "7".
    if (edit(kind, end)->text() != text) edit(kind, end)->setText(text);
  }
}

}  // namespace workstation::gui::debugger
