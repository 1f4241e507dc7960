#pragma once

#include <chrono>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace common::terminal {

// Lines typed on standard input, read on a thread of their own so that the
// thread that waits for one still sees Ctrl-C: a blocking read is restarted
// after the signal, and would wait on. Reading stops after a line "q" (or
// "Q") or the end of the input; a reader still waiting for a line when this
// goes is left to end with the process.
class LineReader {
 public:
  explicit LineReader(std::istream& in);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  struct Line {
    std::string text;
    bool end = false;  // the input ended: no text, and no more lines
  };
  // The next line, or the end; nullopt when neither came within `wait`.
  [[nodiscard]] std::optional<Line> Next(std::chrono::milliseconds wait);

  // Defined with the implementation; shared with the reading thread, which may outlive this.
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

[[nodiscard]] inline bool IsQuit(const std::string& line) { return line == "q" || line == "Q"; }

}  // namespace common::terminal
