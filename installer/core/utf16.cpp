/*
 * Converts text between UTF-8 and UTF-16 by hand, one code point at a time. Utf8ToUtf16 decodes
 * with NextCodePoint and splits code points above U+FFFF into surrogate pairs. Utf16ToUtf8 joins
 * pairs and encodes with AppendUtf8. Both return nullopt for the whole string at the first bad
 * sequence: truncated, a missing continuation byte, overlong, above U+10FFFF, or a surrogate.
 */
#include "installer/core/utf16.h"

namespace installer::core {
namespace {

constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point starting at `at`, advancing `at`; nullopt for a broken,
// overlong or surrogate sequence.
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& at) {
  struct Form {
    unsigned char mask, lead;
    std::size_t length;
    char32_t smallest;
  };
  // In each row, mask selects the lead bits that identify the form and lead is their expected
  // pattern. smallest is the least code point that needs that length, so overlong forms fail: C0
  // 80 decodes to 0, which is below 0x80. Continuation bytes and F8..FF match no row and reach the
  // nullopt at the end.
  static constexpr Form kForms[] = {
      {0x80, 0x00, 1, 0}, {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
  const auto lead = static_cast<unsigned char>(utf8[at]);
  for (const Form& form : kForms) {
    if ((lead & form.mask) != form.lead) continue;
    // A sequence cut off by the end of the input is refused before any byte past the end is read.
    if (at + form.length > utf8.size()) return std::nullopt;
    // For E2 82 AC: 0xE2 with mask 0xF0 gives 0x02, then (0x02<<6)|0x02 = 0x82, then
    // (0x82<<6)|0x2C = 0x20AC.
    char32_t code = lead & static_cast<unsigned char>(~form.mask);
    for (std::size_t i = 1; i < form.length; ++i) {
      const auto byte = static_cast<unsigned char>(utf8[at + i]);
      if (!IsContinuation(byte)) return std::nullopt;
      code = (code << 6) | (byte & 0x3F);
    }
    if (code < form.smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    at += form.length;
    return code;
  }
  return std::nullopt;
}

// Only called with code points up to 0x10FFFF that are not surrogates, which the four branches
// cover.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto code = NextCodePoint(utf8, at);
    if (!code) return std::nullopt;
    if (*code < 0x10000) {
      out += static_cast<char16_t>(*code);
    } else {
      // U+1F600 minus 0x10000 is 0xF600. Its top ten bits 0x3D give D83D, and its low ten bits
      // 0x200 give DE00.
      out += static_cast<char16_t>(0xD800 + ((*code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((*code - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  for (std::size_t at = 0; at < utf16.size(); ++at) {
    const char32_t unit = utf16[at];
    // A low surrogate here has no high surrogate before it.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
    if (unit < 0xD800 || unit > 0xDBFF) {
      AppendUtf8(out, unit);
      continue;
    }
    // A high surrogate must be followed by a low one, and ++at consumes it: D83D DE00 gives
    // 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
    if (at + 1 >= utf16.size() || utf16[at + 1] < 0xDC00 || utf16[at + 1] > 0xDFFF) return std::nullopt;
    AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[++at] - 0xDC00));
  }
  return out;
}

}  // namespace installer::core
