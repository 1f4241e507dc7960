/*
 * Builds a chip page's widgets from its model and keeps them in step with it. The constructor lays
 * out one group box per byte in a two-column grid. MakeControl creates each control and connects
 * its user signal to the page's Select, Check or SetText, each followed by Refresh. Refresh
 * rewrites every control, caption, byte label, the title and the save button's visibility from the
 * page. It blocks each control's signals while writing, so its own updates never call back into
 * the page.
 */
#include "workstation/gui/chip_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include "common/gui/text.h"
#include "workstation/chippages/page_layout.h"
#include "workstation/chippages/page_texts.h"

namespace workstation::gui {

using common::gui::FromUtf8;

namespace {

using chippages::ControlKind;
using chippages::ControlState;

constexpr int kGroupColumns = 2;
constexpr int kComboMinimumCharacters = 6;

// The entries are rebuilt only when their texts differ from the box's, so a refresh that changes
// nothing keeps the list as it is. The selection is set either way, and −1 leaves no item current.
void ShowEntries(QComboBox& box, const ControlState& state) {
  bool same = box.count() == static_cast<int>(state.entries.size());
  for (int i = 0; same && i < box.count(); ++i) same = box.itemText(i) == FromUtf8(state.entries[i]);
  if (!same) {
    box.clear();
    for (const std::string& entry : state.entries) box.addItem(FromUtf8(entry));
  }
  box.setCurrentIndex(state.selection);
}

// A closed box that shows a few characters of its entry and its arrow.
int ComboMinimumWidth(const QComboBox& box) {
  QStyleOptionComboBox option;
  option.initFrom(&box);
  const QFontMetrics metrics = box.fontMetrics();
  // The style measures a box whose text area holds six widths of 'x', so the frame and arrow of
  // the current style are counted in.
  const QSize text(metrics.horizontalAdvance(QLatin1Char('x')) * kComboMinimumCharacters, metrics.height());
  return box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &box).width();
}

}  // namespace

ChipPageWidget::ChipPageWidget(chippages::ChipPage& page, chippages::PageKind kind,
                               common::ini::PrivateProfile& parameters, QWidget* parent)
    : QWidget(parent), page_(page), parameters_(parameters) {
  // The object name is the model's class name, so the page can be found by it.
  setObjectName(FromUtf8(page.model().class_name));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  frame_ = new QGroupBox(this);
  outer->addWidget(frame_);
  outer->addStretch(1);

  auto* grid = new QGridLayout(frame_);
  int slot = 0;
  // Groups fill the grid row by row, two to a row: slot 3 goes to row 1, column 1.
  for (const chippages::ByteGroup& byte_group : chippages::GroupByByte(page.model())) {
    auto* box = new QGroupBox(frame_);
    auto* form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const int id : byte_group.control_ids) {
      const chippages::ControlModel& model = page.control_model(id);
      QWidget* widget = MakeControl(model);
      QLabel* caption = nullptr;
      // A check box gets no separate caption label; Refresh sets its caption as the box's own
      // text.
      if (model.kind == ControlKind::kCheck) {
        form->addRow(widget);
      } else {
        caption = new QLabel(box);
        caption->setBuddy(widget);
        form->addRow(caption, widget);
      }
      // If an id comes twice, emplace keeps the first Control and the later widget is never
      // refreshed.
      controls_.emplace(id, Control{id, widget, caption});
    }
    auto* label = new QLabel(box);
    // The label's text and visibility are set by Refresh from page_.label and label_visible for
    // this byte.
    label->setObjectName(QStringLiteral("byteLabel%1").arg(byte_group.byte));
    label->setAlignment(Qt::AlignCenter);
    form->addRow(label);
    groups_.push_back({box, label, byte_group.byte, byte_group.control_ids});
    grid->addWidget(box, slot / kGroupColumns, slot % kGroupColumns, Qt::AlignTop);
    ++slot;
  }
  save_ = new QPushButton(FromUtf8(kind == chippages::PageKind::kConfiguration ? chippages::texts::kSaveConfiguration
                                                                               : chippages::texts::kSaveTrim),
                          frame_);
  save_->setObjectName(QStringLiteral("save"));
  // The save button spans the row after the groups: 3 groups in slots 0..2 use rows 0 and 1, and
  // (3 + 1) / 2 = 2. With 4 groups, (4 + 1) / 2 = 2 as well.
  grid->addWidget(save_, (slot + kGroupColumns - 1) / kGroupColumns, 0, 1, kGroupColumns, Qt::AlignHCenter);
  // An empty stretching row below the save button takes the spare height, so the rows above keep
  // their sizes.
  grid->setRowStretch(grid->rowCount(), 1);
  connect(save_, &QPushButton::clicked, this, [this] { page_.Save(parameters_); });
  // Fills the title, captions, entries and visibility before the widget is first shown.
  Refresh();
}

QWidget* ChipPageWidget::MakeControl(const chippages::ControlModel& model) {
  const int id = model.id;
  QWidget* made = nullptr;
  switch (model.kind) {
    case ControlKind::kCombo: {
      auto* box = new QComboBox(this);
      // Narrow enough that a wide page fits beside the panes, and as wide as
      // its row lets it be. (Qt's own size policies for this build the open
      // list of every box at once, a fifth of the window's start.)
      box->setSizePolicy(QSizePolicy::Ignored, box->sizePolicy().verticalPolicy());
      box->setMinimumWidth(ComboMinimumWidth(*box));
      // activated fires only on a user's choice, not on setCurrentIndex, so Refresh's own
      // selection change never reaches page_.Select.
      connect(box, &QComboBox::activated, this, [this, id](int entry) {
        page_.Select(id, entry);
        Refresh();
      });
      made = box;
      break;
    }
    case ControlKind::kCheck: {
      auto* box = new QCheckBox(this);
      connect(box, &QCheckBox::clicked, this, [this, id](bool checked) {
        page_.Check(id, checked);
        Refresh();
      });
      made = box;
      break;
    }
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(this);
      edit->setMaxLength(9);  // what the field's conversion reads
      // textEdited fires only on typing, not on setText, so Refresh writing the text back does not
      // loop.
      connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        page_.SetText(id, text.toStdString());
        Refresh();
      });
      made = edit;
      break;
    }
  }
  made->setObjectName(QStringLiteral("control%1").arg(id));
  return made;
}

void ChipPageWidget::Refresh() {
  frame_->setTitle(FromUtf8(page_.title()));
  for (const auto& [id, control] : controls_) {
    const ControlState& state = page_.control(id);
    const QString caption = FromUtf8(page_.caption(id));
    // The blocker holds the widget's signals until the end of this iteration.
    const QSignalBlocker blocker(control.widget);
    if (auto* box = qobject_cast<QComboBox*>(control.widget)) {
      ShowEntries(*box, state);
    } else if (auto* check = qobject_cast<QCheckBox*>(control.widget)) {
      check->setText(caption);
      check->setChecked(state.checked);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control.widget)) {
      // The text is replaced only when the page's text differs, so typing that the page keeps
      // unchanged leaves the cursor where it is.
      if (edit->text() != FromUtf8(state.text)) edit->setText(FromUtf8(state.text));
    }
    // The accessible name is the caption without the spaces around it.
    control.widget->setAccessibleName(caption.trimmed());
    control.widget->setEnabled(state.enabled);
    control.widget->setVisible(state.visible);
    if (control.caption != nullptr) {
      control.caption->setText(caption);
      control.caption->setVisible(state.visible);
    }
  }
  for (const Group& group : groups_) {
    const bool label_shown = page_.label_visible(group.byte);
    bool any_shown = label_shown;
    // A group stays visible while its label or any of its controls is visible; otherwise the whole
    // box is hidden.
    for (const int id : group.control_ids) any_shown = any_shown || page_.control(id).visible;
    group.label->setText(FromUtf8(page_.label(group.byte)));
    group.label->setVisible(label_shown);
    group.box->setVisible(any_shown);
  }
  save_->setVisible(page_.save_button_visible());
}

}  // namespace workstation::gui
