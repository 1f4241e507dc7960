#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <vector>

#include "common/ini/private_profile.h"
#include "workstation/chippages/chip_pages.h"

namespace workstation::gui {

// One chip page, built from its model: a control becomes a combo box, a
// check box or a hexadecimal line edit with its caption, grouped by the byte
// it writes, each byte's label under its group, and the save button. A
// change runs the page's handler, then every control is shown again from
// the page. No family has code of its own here.
class ChipPageWidget final : public QWidget {
  Q_OBJECT

 public:
  ChipPageWidget(chippages::ChipPage& page, chippages::PageKind kind, common::ini::PrivateProfile& parameters,
                 QWidget* parent = nullptr);

  // Shows every control's text, entries, enabled and visible state, every
  // label and the title as the page has them now.
  void Refresh();

  [[nodiscard]] chippages::ChipPage& page() { return page_; }

 private:
  struct Control {
    int id;
    QWidget* widget;
    QLabel* caption;  // nullptr for a check box, whose caption is its own text
  };
  struct Group {
    QGroupBox* box;
    QLabel* label;
    int byte;
    std::vector<int> control_ids;
  };

  QWidget* MakeControl(const chippages::ControlModel& model);

  chippages::ChipPage& page_;
  common::ini::PrivateProfile& parameters_;
  QGroupBox* frame_;
  QPushButton* save_;
  std::map<int, Control> controls_;
  std::vector<Group> groups_;
};

}  // namespace workstation::gui
