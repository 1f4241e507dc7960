/*
 * Tests ParseProfileInt, which reads an optional sign and the digits after it and takes 99 here as
 * its default.
 */
#include "common/ini/profile_int.h"

#include <gtest/gtest.h>

namespace common::ini {
namespace {

TEST(ParseProfileInt, ReadsASignAndTheDigitsThatFollow) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  // Digits past the 32-bit range wrap, so 4294967295 gives -1; empty or blank text gives the
  // default, while text with no digits gives 0.
  for (const auto& [text, expected] : {
           Case{"12", 12},
           Case{"-1", -1},
           Case{"+7", 7},
           Case{"  42", 42},
           Case{"12abc", 12},
           Case{"abc", 0},
           Case{"0x1F", 0},
           Case{"-", 0},
           Case{"1 2", 1},
           Case{"4294967295", -1},
           Case{"2147483648", -2147483647 - 1},
           Case{"", 99},
           Case{"   ", 99},
       }) {
    EXPECT_EQ(ParseProfileInt(text, 99), expected) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace common::ini
