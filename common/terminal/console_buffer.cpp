#include "common/terminal/console_buffer.h"

#include <algorithm>
#include <cstring>

namespace common::terminal {
namespace {

constexpr std::size_t kBufferSize = 4096;

// How many bytes a sequence that starts with `lead` has; 1 for a byte that
// cannot start one, which the writer turns into a replacement mark.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t CompleteUtf8Length(std::string_view bytes) {
  // Only the last three bytes can belong to a sequence that is not complete.
  const std::size_t earliest = bytes.size() > 3 ? bytes.size() - 3 : 0;
  for (std::size_t at = bytes.size(); at > earliest; --at) {
    const auto byte = static_cast<unsigned char>(bytes[at - 1]);
    if (IsContinuation(byte)) continue;
    const std::size_t start = at - 1;
    return start + SequenceLength(byte) > bytes.size() ? start : bytes.size();
  }
  return bytes.size();
}

ConsoleBuffer::ConsoleBuffer(Writer writer) : writer_(std::move(writer)), buffer_(kBufferSize, '\0') {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

ConsoleBuffer::~ConsoleBuffer() {
  Drain();
  // A sequence still cut at the end is never completed: it goes on as it is,
  // for the writer to show as a replacement mark rather than nothing.
  if (pptr() != pbase()) writer_(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type character) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
  *pptr() = traits_type::to_char_type(character);
  pbump(1);
  return character;
}

int ConsoleBuffer::sync() { return Drain() ? 0 : -1; }

bool ConsoleBuffer::Drain() {
  const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  const std::size_t complete = CompleteUtf8Length(pending);
  const bool written = complete == 0 || writer_(pending.substr(0, complete));
  // The cut sequence moves to the front and waits for its other bytes.
  const std::size_t kept = pending.size() - complete;
  std::memmove(buffer_.data(), pending.data() + complete, kept);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  pbump(static_cast<int>(kept));
  return written;
}

}  // namespace common::terminal
