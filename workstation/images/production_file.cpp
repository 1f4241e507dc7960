#include "workstation/images/production_file.h"

#include <algorithm>
#include <ctime>

#include "common/files/atomic_file.h"
#include "common/files/read_file.h"
#include "common/files/utf8_path.h"
#include "common/text/format.h"
#include "workstation/images/file_dialogs.h"
#include "workstation/images/production_file_texts.h"
#include "workstation/shell/chip_catalogue.h"
#include "workstation/shell/utc_plus_eight.h"

namespace workstation::images {
namespace {

using Kind = Notice::Kind;

constexpr std::uint32_t kLargestFile = 0xFFFF;

// Where the EEPROM block of IC_type 5 and 7 starts: the next 16-byte
// boundary after the image, at least one byte of padding.
std::uint32_t EepromBlockStart(std::uint32_t image_length) { return 16 * (image_length / 16 + 1); }

// Bytes between the first trailer byte and the end: 4 for ZQ3120, 5 for the
// chips with an EEPROM block, 3 for the rest.
std::size_t TrailerSize(int IC_type) {
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  switch (chip->trailer) {
    case shell::TrailerKind::kTwoConfigBytes:
      return 4;
    case shell::TrailerKind::kEepromBlockAndLength:
      return 5;
    default:
      return 3;
  }
}

// The time stamp of the suggested name: the system's UTC time plus eight hours.
std::string TimeStamp(std::chrono::system_clock::time_point now) {
  const std::tm parts = shell::UtcPlusEight(now);
  return common::text::Format("%04d_%02d_%02d_%02d_%02d_%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                              parts.tm_hour, parts.tm_min, parts.tm_sec);
}

struct AntiSerialMode {
  std::uint8_t byte;
  const char* extension;
};
// The programming page's choice: 0 normal, 1 high-end, anything else none.
AntiSerialMode ModeOf(int selection) {
  if (selection == 0) return {0x01, ".mvx"};
  if (selection == 1) return {0x10, ".nvx"};
  return {0x00, ".vx"};
}

ProductionFileRead Refuse(ProductionFileRead read, std::string_view message) {
  read.notices.push_back({Kind::kMessageBox, std::string(message)});
  read.result = -1;
  read.IC_type.reset();
  return read;
}

// Only the two languages have the creation's messages.
void SayInLanguage(common::text::Language language, Notices& notices, Kind kind, std::string_view text) {
  if (language == common::text::Language::kChinese || language == common::text::Language::kEnglish)
    notices.push_back({kind, std::string(text)});
}

}  // namespace

ProductionFileRead ReadProductionFile(const std::filesystem::path& path, common::hex::ImageSpan buffer) {
  ProductionFileRead read;
  const auto file = common::files::ReadWholeFile(path, kLargestFile);
  if (file.status == common::files::FileContents::Status::kCannotOpen) return Refuse(read, texts::kVxOpenError);
  if (file.status == common::files::FileContents::Status::kTooLarge) {
    read.result = 0;  // counts as empty: the chip's size message speaks for it
    return read;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
  const std::size_t n = file.bytes.size();
  read.notices.push_back({Kind::kMessageList, std::string(texts::kVxOpened)});
  if (n == 0 || bytes[n - 1] > 13) return Refuse(read, texts::kNotVxFile);

  const int t = bytes[n - 1];
  const std::size_t trailer = TrailerSize(t);
  // A file too short for its trailer is refused before anything is read from it.
  if (n < trailer || bytes[n - trailer] != t) return Refuse(read, texts::kVxDamaged);
  const bool eeprom_block = trailer == 5;
  std::uint32_t image_length = static_cast<std::uint32_t>(n - trailer);
  std::uint32_t block = 0;
  if (eeprom_block) {
    image_length = (std::uint32_t{bytes[n - 3]} << 8) | bytes[n - 2];
    block = EepromBlockStart(image_length);
    if (block + shell::kEepromBlockSize > n - trailer) return Refuse(read, texts::kVxDamaged);
  }

  const shell::ChipEntry& chip = *shell::FindChip(t);
  read.notices.push_back({Kind::kMessageList, common::text::Format(chip.production_chip_line, t)});
  const std::uint8_t config_byte = bytes[n - (eeprom_block ? 4 : 2)];
  if (chip.trailer == shell::TrailerKind::kConfigByte || chip.trailer == shell::TrailerKind::kEepromBlockAndLength) {
    read.notices.push_back({Kind::kMessageList, common::text::Format(texts::kVxConfigByte, config_byte)});
  }
  read.IC_type = t;
  if (shell::FamilyOf(chip.family).takes_file_config) read.config_byte = config_byte;
  if (chip.trailer == shell::TrailerKind::kAntiSerialMode) {
    read.anti_serial_selection = (config_byte & 0x01) ? 0 : (config_byte & 0x10) ? 1 : 2;
  }

  std::copy_n(bytes, n, buffer.begin());
  if (eeprom_block) {
    // Padding, block and trailer stay behind the image. The block is copied
    // from the file, not the buffer: a long file reaches past 0x9000.
    std::copy_n(bytes + block, shell::kEepromBlockSize, buffer.begin() + shell::kEepromBlockOffset);
    read.eeprom_block_loaded = true;
  } else {
    std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(n - trailer), trailer, common::hex::kErased);
  }
  read.result = static_cast<std::int32_t>(image_length);
  return read;
}

std::optional<ProductionFilePlan> PlanProductionFile(WriteImage& image, int IC_type,
                                                     std::span<const std::uint8_t> config_bytes,
                                                     int anti_serial_selection,
                                                     std::chrono::system_clock::time_point now,
                                                     common::text::Language language, Notices& notices) {
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  if (!image.file_loaded || chip == nullptr) {
    notices.push_back({Kind::kMessageBox, std::string(texts::kOpenImageFirst.Pick(language))});
    return std::nullopt;
  }
  // An image loaded before a chip switch may be longer than this chip takes.
  // Its file could never be opened again, and for 5 and 7 the padding, the
  // EEPROM block and the trailer would run past the buffer (or the block
  // would be copied onto itself): refused before anything is appended.
  if (image.length > chip->image_limit) {
    notices.push_back({Kind::kMessageBox, std::string(chip->size_message.Pick(language))});
    return std::nullopt;
  }
  auto& buffer = image.buffer;
  const std::uint32_t image_length = image.length;
  std::uint32_t& length = image.length;
  const auto append = [&](std::uint8_t byte) { buffer[length++] = byte; };

  ProductionFilePlan plan{std::string(chip->file_name_prefix), ".vx"};
  const std::uint8_t config_byte = config_bytes.empty() ? 0 : config_bytes.back();
  if (chip->trailer == shell::TrailerKind::kEepromBlockAndLength) {
    length = EepromBlockStart(image_length);
    std::copy_n(buffer.begin() + shell::kEepromBlockOffset, shell::kEepromBlockSize, buffer.begin() + length);
    length += shell::kEepromBlockSize;
  }
  append(static_cast<std::uint8_t>(IC_type));
  switch (chip->trailer) {
    case shell::TrailerKind::kAntiSerialMode: {
      const AntiSerialMode mode = ModeOf(anti_serial_selection);
      append(mode.byte);
      plan.extension = mode.extension;
      break;
    }
    case shell::TrailerKind::kEepromBlockAndLength:
      append(config_byte);
      append(static_cast<std::uint8_t>(image_length >> 8));
      append(static_cast<std::uint8_t>(image_length));
      break;
    default:
      for (const std::uint8_t byte : config_bytes) append(byte);
      break;
  }
  append(static_cast<std::uint8_t>(IC_type));
  plan.suggested_name +=
      common::text::Format(chip->production_name_numbers, image.checksum, config_byte) + TimeStamp(now);
  return plan;
}

void WriteProductionFile(WriteImage& image, const ProductionFilePlan& plan, const std::filesystem::path& chosen,
                         common::text::Language language, Notices& notices) {
  image.file_loaded = false;
  const auto say = [&](Kind kind, std::string_view text) { SayInLanguage(language, notices, kind, text); };
  std::filesystem::path target = chosen;
  target += common::files::PathFromUtf8(plan.extension);
  const auto* data = reinterpret_cast<const char*>(image.buffer.data());
  if (!common::files::WriteFileAtomically(target, {data, image.length}).empty()) {
    return say(Kind::kMessageBox, texts::kCannotCreateVx.Pick(language));
  }
  say(Kind::kMessageList, texts::kCreatingVx.Pick(language));
  say(Kind::kMessageList, common::files::Utf8Of(chosen));
  say(Kind::kMessageList, texts::kVxCreated.Pick(language));
  say(Kind::kMessageBox, texts::kVxCreated.Pick(language));
}

std::optional<std::filesystem::path> CreateProductionFile(WriteImage& image, int IC_type,
                                                          std::span<const std::uint8_t> config_bytes,
                                                          int anti_serial_selection,
                                                          std::chrono::system_clock::time_point now,
                                                          common::text::Language language, const SaveChooser& choose,
                                                          Notices& notices) {
  const auto plan = PlanProductionFile(image, IC_type, config_bytes, anti_serial_selection, now, language, notices);
  if (!plan) return std::nullopt;
  const auto chosen = choose(*plan, kSaveProductionFilter);
  if (!chosen) {
    image.file_loaded = false;
    SayInLanguage(language, notices, Kind::kMessageBox, texts::kChooseSavePath.Pick(language));
    return std::nullopt;
  }
  WriteProductionFile(image, *plan, *chosen, language, notices);
  std::filesystem::path written = *chosen;
  written += common::files::PathFromUtf8(plan->extension);
  std::error_code missing;
  if (!std::filesystem::is_regular_file(written, missing)) return std::nullopt;
  return written;
}

}  // namespace workstation::images
