#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "workstation/debugger/record_list.h"
#include "workstation/touch/touch_figures.h"

namespace workstation::touch {

// A debug run as the debug page saved it ("…SaveData.csv"): its records in
// arrival order, as the run kept them.
struct Recording {
  debugger::RecordList records;  // records.channels(): the run's channel count
  bool key_flags = false;        // the file has the key-flag column (chips IC_type 3..9)

  // Without the key-flag column the file cannot tell touches; the detection level does.
  [[nodiscard]] TouchedBy touched_by() const { return key_flags ? TouchedBy::kKeyFlags : TouchedBy::kDetectionLevel; }
};

// Reads the file's text: both header lines as the page writes them (with or
// without the key-flag column), then one line per record numbered from 0.
// Lines may end in CR LF or LF. A file the page appended a later save of the
// same run to holds the whole run again after a second pair of headers; the
// last copy counts. nullopt with `error` set ("line N: …") for anything else.
[[nodiscard]] std::optional<Recording> ParseRecording(std::string_view text, std::string& error);
// The same from a file; `error` names what could not be read.
[[nodiscard]] std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error);

}  // namespace workstation::touch
