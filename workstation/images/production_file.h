#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/text/language.h"
#include "workstation/images/write_image.h"

namespace workstation::images {

// A production file is the loaded image followed by a trailer: the IC_type,
// the configuration byte(s) or the anti-serial-code mode, for 5 and 7 the
// image length, and the IC_type again; 5 and 7 also carry the 2 KiB EEPROM
// block after padding. There is no header and no checksum.

// Opening one: what the reader placed and what it asks of the workstation.
struct ProductionFileRead {
  std::int32_t result = -1;  // image bytes placed, 0 when too long to read, -1 refused
  Notices notices;
  std::optional<int> IC_type;                // the chip the file is for (select it, switch pages)
  std::optional<std::uint8_t> config_byte;   // CFG0, for a configuration page that takes it
  std::optional<int> anti_serial_selection;  // 0 normal, 1 high-end, 2 none, from files that carry the mode
  bool eeprom_block_loaded = false;          // the EEPROM block now sits at 0x9000 of the write buffer
};

// Reads `path` into the write buffer (already erased) and checks its trailer.
[[nodiscard]] ProductionFileRead ReadProductionFile(const std::filesystem::path& path, common::hex::ImageSpan buffer);

// Creating one from the loaded image.
struct ProductionFilePlan {
  std::string suggested_name;  // prefix, numbers, UTC+8 time stamp; no extension
  std::string extension;       // ".vx", ".nvx" or ".mvx", always appended to the chosen name
};

// Appends padding, EEPROM block and trailer to the write image (its length
// grows by them, as the programming page's buffer does) and names the file.
// nullopt with the refusal in `notices` when no image is loaded or the image
// is longer than the chip's limit; the image is left as it was.
// `config_bytes`: what the chip's configuration page gives (ZQ3120: CFG_1,
// CFG_0; else CFG0; none where the trailer holds the anti-serial-code mode).
// `anti_serial_selection`: the page's choice of that mode.
[[nodiscard]] std::optional<ProductionFilePlan> PlanProductionFile(WriteImage& image, int IC_type,
                                                                   std::span<const std::uint8_t> config_bytes,
                                                                   int anti_serial_selection,
                                                                   std::chrono::system_clock::time_point now,
                                                                   common::text::Language language, Notices& notices);

// Writes the image to `chosen` + the plan's extension (through a temporary
// file) and reports as the page does. The file-loaded flag is cleared
// whatever happens: the image now carries its trailer.
void WriteProductionFile(WriteImage& image, const ProductionFilePlan& plan, const std::filesystem::path& chosen,
                         common::text::Language language, Notices& notices);

// Where the file goes: the Save dialog with the plan's suggested name and
// the filter, or whatever stands for it; nullopt when it was cancelled.
using SaveChooser =
    std::function<std::optional<std::filesystem::path>(const ProductionFilePlan& plan, std::string_view filter)>;

// "生成量产文件" as a whole: plans the file, asks `choose` where it goes, and
// writes it. A cancelled choice says so, and the image stays consumed as
// after a write (its trailer is already appended). Returns the file written.
std::optional<std::filesystem::path> CreateProductionFile(WriteImage& image, int IC_type,
                                                          std::span<const std::uint8_t> config_bytes,
                                                          int anti_serial_selection,
                                                          std::chrono::system_clock::time_point now,
                                                          common::text::Language language, const SaveChooser& choose,
                                                          Notices& notices);

}  // namespace workstation::images
