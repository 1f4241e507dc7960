#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/hex/load_result.h"
#include "common/text/language.h"
#include "workstation/images/production_file.h"
#include "workstation/images/write_image.h"

namespace workstation::images {

// What opening a file asks of the chip pages, for them to act on.
struct ChipPageEffects {
  // An Intel HEX file was read, successfully or not: the ZQ3101 and ZQ3102
  // configuration pages enable the user-byte choices that a production file
  // locked, and the ZQ3103 configuration page disables its protection boxes.
  bool hex_reader_ran = false;

  friend bool operator==(const ChipPageEffects&, const ChipPageEffects&) = default;
};

// Why a load left no image, beyond the chip's limit.
enum class EmptyLoad {
  kNone,
  kReaderRefused,  // the reader showed its own message: the size message would only mislead
  kNoProgramData,  // the file was read whole but holds nothing (empty, or only 0xFF bytes)
};

struct OpenImageOutcome {
  int IC_type = -1;  // after the load: a production file selects its own chip
  Notices notices;
  EmptyLoad empty_load = EmptyLoad::kNone;
  std::string write_pane;  // hex dump of the accepted image, empty otherwise
  ChipPageEffects page_effects;
  std::optional<ProductionFileRead> production_file;  // what an opened production file asks of the pages
};

// Reads image.last_path by image.last_extension into the write buffer (which
// it fills with 0xFF first) and returns the loader's result: bytes placed, 0
// when nothing usable was loaded, -1 when the file could not be opened or was
// refused. Reader messages are appended to `notices`; a production file's
// reading is kept in `production_file`.
common::hex::LoadResult LoadWriteImage(WriteImage& image, Notices& notices,
                                       std::optional<ProductionFileRead>& production_file);

// The size check after a load: within the limit, the checksum line and the
// hex dump; otherwise the size message (in a message box), unless the load
// already said why nothing usable came of it.
struct SizeRule {
  std::uint32_t limit;  // inclusive
  bool accepts_empty;
  std::string_view checksum_format;
  common::text::TextPair size_message;
};
void CheckImageSize(WriteImage& image, const std::optional<SizeRule>& rule, common::text::Language language,
                    OpenImageOutcome& outcome);

// Loads image.last_path, trims the length and notes what the load asks of
// the pages; a production file names the chip in `outcome`.
void LoadLastFile(WriteImage& image, OpenImageOutcome& outcome);

// The "打开文件" command once a file was chosen: remembers the path, loads it,
// trims trailing 0xFF bytes, checks the length against the chip's limit and
// reports the checksum or the size message.
[[nodiscard]] OpenImageOutcome OpenImageFile(WriteImage& image, const std::filesystem::path& path, int IC_type,
                                             common::text::Language language);

// Opens `path` as the open-file button would, on an image of its own: whether
// the page would take the file (with its messages when not), and the chip a
// production file names (IC_type otherwise). For callers that refuse a file
// before they touch an adapter.
struct ImageProbe {
  bool usable = false;
  int IC_type = -1;
  Notices notices;
};
[[nodiscard]] ImageProbe ProbeImageFile(const std::filesystem::path& path, int IC_type,
                                        common::text::Language language);

}  // namespace workstation::images
