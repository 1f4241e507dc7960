// Fault lists as a test or a demo writes them on a command line.
#include <gtest/gtest.h>

#include <string>

#include "sim/sim_options.h"

namespace sim {
namespace {

TEST(ParseFaults, EveryNameAndBothNumberForms) {
  std::string error;
  // Covers every name once, decimal numbers for drop and delay, and hex for corrupt-read and
  // disconnect.
  const auto faults = ParseFaults(
      "drop:3,delay:500,refuse-flash,corrupt-read:0x1FF,power-fail,prog-fail,bad-config,bad-version,"
      "disconnect:0x10,bad-parity",
      error);
  ASSERT_TRUE(faults) << error;
  Faults expected;
  expected.drop_answer_to = 3;
  expected.delay_us = 500;
  expected.refuse_flash = true;
  expected.corrupt_read_at = 0x1FF;
  expected.power_fail = true;
  expected.prog_fail = true;
  expected.bad_config = true;
  expected.bad_version = true;
  // 0x10 in the list is 16.
  expected.disconnect_after = 16;
  expected.bad_parity = true;
  EXPECT_EQ(*faults, expected);
}

TEST(ParseFaults, ShortListsSpacesAndRepeats) {
  struct Case {
    std::string_view list;
    // A plain function pointer works because lambdas without captures convert to it.
    Faults (*expected)();
  };
  for (const auto& [list, expected] : {
           // Empty and blank lists parse to the default Faults.
           Case{"", [] { return Faults{}; }},
           Case{"  ", [] { return Faults{}; }},
           Case{"refuse-flash",
                [] {
                  Faults f;
                  f.refuse_flash = true;
                  return f;
                }},
           Case{" drop:1 , delay:0X1f ",
                [] {
                  Faults f;
                  f.drop_answer_to = 1;
                  // Spaces around entries are ignored, the 0X prefix is accepted in upper case,
                  // and 0X1f is 31.
                  f.delay_us = 31;
                  return f;
                }},
           Case{"delay:10,delay:20",
                [] {
                  Faults f;
                  // A repeated name keeps its last value.
                  f.delay_us = 20;
                  return f;
                }},
           Case{"corrupt-read:0xFFFF",
                [] {
                  Faults f;
                  // 0xFFFF is the last offset of the 64 KiB flash.
                  f.corrupt_read_at = 0xFFFF;
                  return f;
                }},
           Case{"delay:4294967295",
                [] {
                  Faults f;
                  // The largest 32-bit value is still accepted, and one more fails below.
                  f.delay_us = 4294967295U;
                  return f;
                }},
       }) {
    std::string error;
    const auto faults = ParseFaults(list, error);
    ASSERT_TRUE(faults) << "'" << list << "': " << error;
    EXPECT_EQ(*faults, expected()) << "'" << list << "'";
  }
}

TEST(ParseFaults, BadListsSayWhy) {
  // Each list must fail and also leave a non-empty error text.
  for (const std::string_view list : {
           "explode",               // unknown name
           "drop",                  // needs a number
           "drop:",                 //
           "drop:x",                //
           "drop:0",                // reports count from 1
           "disconnect:0",          //
           "drop:-1",               //
           "drop:3a",               //
           "delay:0x",              //
           "delay:4294967296",      // beyond 32 bits
           "corrupt-read:0x10000",  // beyond the 64 KiB flash
           "refuse-flash:1",        // takes no number
           "drop:3,",               // empty entry
           ",drop:3",               //
           "Drop:3",                // names are lower case
       }) {
    std::string error;
    EXPECT_FALSE(ParseFaults(list, error)) << "'" << list << "'";
    EXPECT_FALSE(error.empty()) << "'" << list << "'";
  }
}

}  // namespace
}  // namespace sim
