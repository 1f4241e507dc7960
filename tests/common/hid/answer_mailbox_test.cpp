// The hand-over of one answer to a waiting transfer, and the loss a test's
// tap declares instead of letting the wait run out.
#include "common/hid/answer_mailbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace common::hid {
namespace {

using namespace std::chrono_literals;

// A wait no passing test comes near: only the loss may end it.
constexpr auto kForever = std::chrono::hours(1);
constexpr auto kPatience = 10s;

Report Answer(std::uint8_t code) {
  Report report{};
  report[1] = code;
  return report;
}

TEST(AnswerMailbox, ALossEndsTheWaitItMeetsOnce) {
  AnswerMailbox mailbox;
  auto waiting = std::async(std::launch::async, [&] { return mailbox.Take(kForever); });
  mailbox.Lose();
  ASSERT_EQ(waiting.wait_for(kPatience), std::future_status::ready) << "the loss did not end the wait";
  EXPECT_EQ(waiting.get(), std::nullopt);

  mailbox.Lose();  // declared before the next wait starts
  EXPECT_EQ(mailbox.Take(kForever), std::nullopt);

  mailbox.Put(Answer(0x85));
  EXPECT_EQ(mailbox.Take(kForever), Answer(0x85)) << "a loss is used up by the wait it ended";
}

TEST(AnswerMailbox, ClearForgetsALossAndAnAnswerNobodyTook) {
  AnswerMailbox mailbox;
  mailbox.Lose();
  mailbox.Put(Answer(0x85));
  mailbox.Clear();
  mailbox.Put(Answer(0x8F));
  EXPECT_EQ(mailbox.Take(kForever), Answer(0x8F));
}

}  // namespace
}  // namespace common::hid
