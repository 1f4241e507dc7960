#include "common/hex/hex_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/files/read_file.h"
#include "common/hex/hex_pair.h"
#include "common/hex/reader_texts.h"
#include "common/text/line_ends.h"

namespace common::hex {
namespace {

// The end-of-file record. A text without it is not taken for a HEX file.
constexpr std::string_view kEndRecord = "00000001FF";

// Data pairs are read wherever the byte count says, even past the end of a
// truncated text; those characters read as NUL, which counts 0, and such a
// record then fails its checksum like any other damaged one.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  std::uint8_t Byte(std::size_t at) const {
    if (at + 1 < text_.size()) return HexPairByte(text_[at], text_[at + 1]);
    return HexPairByte(Char(at), Char(at + 1));
  }

 private:
  char Char(std::size_t at) const { return at < text_.size() ? text_[at] : '\0'; }
  std::string_view text_;
};

LoadResult Refuse(ImageSpan image, std::string_view message) {
  Erase(image);
  return {0, message};
}

constexpr std::uint8_t kDataRecord = 0x00;

// Records that move the data records after them: the base they set is their
// two data bytes shifted left by this much.
std::optional<int> BaseShift(std::uint8_t type) {
  constexpr std::uint8_t kExtendedSegmentAddress = 0x02;
  constexpr std::uint8_t kExtendedLinearAddress = 0x04;
  if (type == kExtendedSegmentAddress) return 4;
  if (type == kExtendedLinearAddress) return 16;
  return std::nullopt;
}

}  // namespace

LoadResult ReadHexText(std::string_view text, ImageSpan image, const ReaderRules& rules) {
  if (text.find(kEndRecord) == std::string_view::npos) return {0, texts::kNotHexFile};

  // Scanning stops 10 characters before the end, so the end-of-file record
  // and whatever follows it are never taken for data.
  const std::size_t scan_end = text.size() - kEndRecord.size();
  const Cursor cursor(text);
  std::uint32_t highest = 0;
  std::uint64_t base = 0;  // where data records' 16-bit addresses count from
  std::size_t position = 0;

  while (position < scan_end) {
    const void* colon = std::memchr(text.data() + position, ':', scan_end - position);
    if (colon == nullptr) break;
    const std::size_t start = static_cast<const char*>(colon) - text.data();
    const std::uint8_t count = cursor.Byte(start + 1);
    const std::uint8_t address_high = cursor.Byte(start + 3);
    const std::uint8_t address_low = cursor.Byte(start + 5);
    const std::uint8_t type = cursor.Byte(start + 7);
    const std::size_t data = start + 9;
    if (data >= scan_end) break;

    if (type != kDataRecord) {
      if (!rules.pass_over_other_record_types) return Refuse(image, rules.beyond_64k_message);
      // Passing over an address record would land the data after it at the
      // wrong place, which for firmware is worse than refusing the file.
      if (const auto shift = BaseShift(type); shift && count == 2) {
        const std::uint8_t upper = cursor.Byte(data);
        const std::uint8_t lower = cursor.Byte(data + 2);
        const auto sum = static_cast<std::uint8_t>(count + address_high + address_low + type + upper + lower +
                                                   cursor.Byte(data + 4));
        if (sum != 0) return Refuse(image, texts::kRecordChecksumError);
        base = std::uint64_t{static_cast<std::uint32_t>(upper << 8 | lower)} << *shift;
      }
      position = data;
      continue;
    }
    const std::uint64_t at = base + ((std::uint32_t{address_high} << 8) | address_low);
    if (at + count > kImageSize) return Refuse(image, rules.beyond_64k_message);
    const auto address = static_cast<std::uint32_t>(at);

    auto sum = static_cast<std::uint8_t>(count + address_high + address_low + type);
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint8_t byte = cursor.Byte(data + 2 * k);
      image[address + k] = byte;
      sum = static_cast<std::uint8_t>(sum + byte);
    }
    if (count != 0) highest = std::max(highest, address + count);

    const std::uint8_t checksum = cursor.Byte(data + 2 * std::size_t{count});
    if (static_cast<std::uint8_t>(checksum + sum) != 0) return Refuse(image, texts::kRecordChecksumError);
    position = data + 2 * std::size_t{count} + 2;
  }
  return {static_cast<std::int32_t>(highest), {}};
}

LoadResult ReadHexFile(const std::filesystem::path& path, ImageSpan image, const ReaderRules& rules) {
  auto file = files::ReadWholeFile(path);
  if (file.status != files::FileContents::Status::kRead) return {-1, texts::kHexOpenError};
  common::text::CrLfToLf(file.bytes);
  return ReadHexText(file.bytes, image, rules);
}

}  // namespace common::hex
