#include "common/terminal/console_buffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace common::terminal {
namespace {

TEST(CompleteUtf8Length, StopsBeforeACutSequenceOnly) {
  struct Case {
    const char* bytes;
    std::size_t complete;
  };
  for (const Case& c : {
           Case{"", 0}, Case{"OK", 2}, Case{"\xE8\x8A\xAF", 3},  // 芯, whole
           Case{"A\xE8\x8A", 1},                                 // 芯 without its last byte
           Case{"A\xE8", 1},                                     // only its lead byte
           Case{"\xC3\xA9\xC3", 2},                              // é, then a cut é
           Case{"\xF0\x9F\x94\x8C", 4},                          // a four-byte character, whole
           Case{"\xF0\x9F\x94", 0},                              // and cut
           Case{"\x80\x80\x80\x80", 4},  // stray continuation bytes are passed on for the writer to mark
           Case{"A\xFF", 2},             // so is a byte that starts nothing
       }) {
    EXPECT_EQ(CompleteUtf8Length(c.bytes), c.complete) << testing::PrintToString(std::string(c.bytes));
  }
}

// What a console that takes whole characters would receive.
struct Recorder {
  std::vector<std::string> writes;
  ConsoleBuffer::Writer Writer() {
    return [this](std::string_view text) {
      writes.emplace_back(text);
      return true;
    };
  }
  std::string Joined() const {
    std::string all;
    for (const std::string& write : writes) all += write;
    return all;
  }
};

TEST(ConsoleBuffer, HandsOnWholeCharactersAtEveryFlush) {
  Recorder recorder;
  {
    ConsoleBuffer buffer(recorder.Writer());
    std::ostream stream(&buffer);
    stream << "芯片烧录" << std::flush;
    stream << "成功!\n" << std::flush;
    EXPECT_EQ(recorder.writes, (std::vector<std::string>{"芯片烧录", "成功!\n"}));
  }
}

TEST(ConsoleBuffer, ACharacterCutByAFlushWaitsForItsOtherBytes) {
  const std::string text = "芯片";
  Recorder recorder;
  ConsoleBuffer buffer(recorder.Writer());
  std::ostream stream(&buffer);
  stream.write(text.data(), 4) << std::flush;  // 芯 and the first byte of 片
  EXPECT_EQ(recorder.writes, (std::vector<std::string>{"芯"}));
  stream.write(text.data() + 4, 2) << std::flush;
  EXPECT_EQ(recorder.writes, (std::vector<std::string>{"芯", "片"}));
}

TEST(ConsoleBuffer, ACharacterStillCutAtTheEndIsHandedOnAsItIs) {
  Recorder recorder;
  {
    ConsoleBuffer buffer(recorder.Writer());
    std::ostream(&buffer).write("OK\xE8\x8A", 4);  // 芯 without its last byte
  }
  EXPECT_EQ(recorder.writes, (std::vector<std::string>{"OK", "\xE8\x8A"}));
}

TEST(ConsoleBuffer, TextLongerThanTheBufferArrivesWholeAndInOrder) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += i % 7 == 0 ? "\n" : "烧";  // never a multiple of the buffer at a boundary
  Recorder recorder;
  {
    ConsoleBuffer buffer(recorder.Writer());
    std::ostream(&buffer) << text;
  }
  EXPECT_GT(recorder.writes.size(), 1U);
  EXPECT_EQ(recorder.Joined(), text) << "every write ends on a character and nothing is lost, the last at the end";
  for (const std::string& write : recorder.writes) EXPECT_EQ(CompleteUtf8Length(write), write.size());
}

TEST(ConsoleBuffer, AFailedWriteFailsTheStream) {
  ConsoleBuffer buffer([](std::string_view) { return false; });
  std::ostream stream(&buffer);
  stream << "line\n" << std::flush;
  EXPECT_TRUE(stream.bad());
}

}  // namespace
}  // namespace common::terminal
