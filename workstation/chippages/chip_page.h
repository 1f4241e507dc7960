#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "common/ini/private_profile.h"
#include "common/text/language.h"
#include "workstation/chippages/page_model.h"

namespace workstation::chippages {

// What a control shows and allows right now.
struct ControlState {
  std::vector<std::string> entries;
  int selection = -1;  // combo boxes; -1 when no entry is selected
  bool checked = false;
  std::string text;  // edit fields
  bool enabled = true;
  bool visible = true;
};

// One chip page at run time: its bytes (m_cfg or m_adt), its controls and
// labels, LoadSettings, the handlers and the save button. Families derive
// from it to add their quirks; everything else is the model's data.
class ChipPage {
 public:
  explicit ChipPage(PageModel model);
  virtual ~ChipPage() = default;
  ChipPage(const ChipPage&) = delete;
  ChipPage& operator=(const ChipPage&) = delete;

  [[nodiscard]] const PageModel& model() const { return model_; }
  [[nodiscard]] std::span<const std::uint8_t> bytes() const { return bytes_; }
  [[nodiscard]] std::uint8_t byte(int index) const { return bytes_.at(static_cast<std::size_t>(index)); }
  [[nodiscard]] const ControlState& control(int id) const;
  [[nodiscard]] const ControlModel& control_model(int id) const;
  [[nodiscard]] const std::string& label(int byte_index) const {
    return labels_.at(static_cast<std::size_t>(byte_index));
  }
  [[nodiscard]] const std::string& title() const { return title_; }
  // The caption beside a control; a page that follows the program language may change it.
  [[nodiscard]] virtual const std::string& caption(int control_id) const { return control_model(control_id).caption; }
  [[nodiscard]] bool save_button_visible() const { return save_button_visible_; }
  // A byte's label shows with its group: trim-derived ones only while the trim fields do.
  [[nodiscard]] bool label_visible(int byte_index) const {
    return !model_.bytes.at(static_cast<std::size_t>(byte_index)).trim_field || save_button_visible_;
  }

  // Pages are Chinese whatever the program language, except the one that overrides this.
  virtual void SetLanguage(common::text::Language /*language*/) {}

  // Reloads every key from Parameters.ini (missing file or key: defaults).
  void LoadSettings(const common::ini::PrivateProfile& parameters);
  // The save button: every key of the page, in its order, one rewrite.
  std::string Save(common::ini::PrivateProfile& parameters) const;

  // The handlers a user runs by choosing, ticking or typing.
  void Select(int control_id, int entry);
  void Check(int control_id, bool checked);
  void SetText(int control_id, const std::string& text);

  // Configuration pages: shows or hides the trim-derived groups and the save button.
  virtual void ShowTrimFields(bool show);
  void Enable(std::initializer_list<int> control_ids, bool enabled);

 protected:
  // After the keys were read, before the labels are formatted.
  virtual void AfterLoad() {}
  // After a handler rewrote its field and formatted its label.
  virtual void AfterChange(int /*control_id*/) {}

  ControlState& state(int id);
  std::uint8_t& byte_ref(int index) { return bytes_.at(static_cast<std::size_t>(index)); }
  void set_title(std::string title) { title_ = std::move(title); }
  // Fills a list anew; the selected index stays (or none, beyond the new list).
  void SetEntries(int control_id, std::vector<std::string> entries);
  // Shows a choice without running its handler.
  void ShowSelection(int control_id, int entry);
  // The index LoadSettings read for a list, even one the list does not (yet) hold.
  [[nodiscard]] int loaded_selection(int control_id) const;
  // The loaded indexes of these boxes, each in its own field, ORed together:
  // how a page builds a byte that has no key of its own. An index the list
  // does not hold keeps the bits it stands for within its field.
  [[nodiscard]] std::uint8_t LoadedFields(std::initializer_list<int> control_ids) const;
  void FormatLabel(int byte_index, bool after_change);
  void FormatAllLabels();
  void ApplyWrites(const Writes& writes, bool after_change);
  void Rebind(std::vector<Binding> load, std::vector<Binding> save);

 private:
  std::int32_t BindingValue(const Binding& binding) const;

  PageModel model_;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::string> labels_;
  std::map<int, ControlState> controls_;
  std::map<int, int> loaded_selections_;
  std::string title_;
  bool save_button_visible_ = true;
};

}  // namespace workstation::chippages
