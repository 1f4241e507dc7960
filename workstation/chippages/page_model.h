#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A chip page described as data: its bytes, its controls and the bits each
// control's choices write, its Parameters.ini keys and the order in which it
// loads and saves them. One framework (ChipPage) runs every page; a family
// file holds the tables and the few quirks of its two pages.
namespace workstation::chippages {

// One change to one byte: byte = (byte AND NOT clear) OR set. `set` may reach
// outside `clear` where a choice also sets bits it does not own.
struct BitWrite {
  int byte;
  std::uint8_t clear;
  std::uint8_t set;
};
using Writes = std::vector<BitWrite>;

enum class ControlKind { kCombo, kCheck, kEdit };

// A hexadecimal edit field stores (value AND mask) shifted into its byte.
struct EditRule {
  int byte;
  std::uint8_t mask = 0xFF;
  int shift = 0;
};

struct ControlModel {
  int id;
  ControlKind kind;
  std::string caption;
  std::vector<std::string> entries{};  // combo boxes: the list as the page fills it
  std::vector<Writes> choices{};       // per entry; for check boxes {unchecked, checked}
  std::optional<EditRule> edit{};      // edit fields
  bool enabled = true;                 // as the dialog resource has it
  bool trim_field = false;             // hidden until trim mode was left (ShowTrimFields)
  bool filled_on_load = false;         // a list the page fills when it loads, so `entries` starts empty
};

struct ByteModel {
  std::string name;  // "CFG0", "OSC_REG"
  int label_id;
  std::string loaded_format;   // after loading ("CFG_0 = 0x%02x")
  std::string changed_format;  // after a control changed the byte; usually the same
  bool trim_field = false;
};

struct IniKey {
  std::string section;
  std::string key;
  std::int32_t default_value;
};

// What an INI key holds and where it goes on load or comes from on save.
struct Binding {
  enum class Source {
    kSelection,  // a combo box's entry index (-1 when none is selected)
    kCheck,      // a check box's state, 0 or 1
    kEditValue,  // an edit field's value, shown as "%02x" (loading runs its handler)
    kByte,       // a page byte
  };
  IniKey key;
  Source source;
  int target;  // control id, or byte index for kByte
};

struct PageModel {
  std::string class_name;
  int dialog_id;
  std::string title;
  int title_id = -1;
  std::vector<ByteModel> bytes{};
  std::vector<ControlModel> controls{};
  std::vector<Binding> load{};  // in the order the page reads its keys
  std::vector<Binding> save{};  // in the order the save button writes them
  int save_button_id = -1;
};

}  // namespace workstation::chippages
