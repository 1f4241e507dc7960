#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace common::terminal {

// The length of the part of `bytes` that ends on a UTF-8 character boundary:
// all of it, less a multi-byte sequence cut off at the end.
[[nodiscard]] std::size_t CompleteUtf8Length(std::string_view bytes);

// A stream buffer that hands UTF-8 text on in whole characters. A console
// that takes text in UTF-16 (Windows) cannot be given half a character: a
// sequence split between two writes would print as two replacement marks.
// The rest of a cut sequence waits for the next write, or for the end, where
// it goes on as it is. Text goes on at every flush and whenever the buffer
// fills.
class ConsoleBuffer final : public std::streambuf {
 public:
  // Writes UTF-8 text ending on a character boundary; false when it failed.
  using Writer = std::function<bool(std::string_view)>;

  explicit ConsoleBuffer(Writer writer);
  ~ConsoleBuffer() override;
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

 protected:
  int_type overflow(int_type character) override;
  int sync() override;

 private:
  // Passes the complete characters on and keeps the cut sequence.
  bool Drain();

  Writer writer_;
  std::string buffer_;
};

}  // namespace common::terminal
