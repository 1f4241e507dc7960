#include "common/events/event_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <variant>
#include <vector>

namespace common::events {
namespace {

using namespace std::chrono_literals;
using Event = std::variant<int, std::string>;

constexpr auto kSafetyCap = 20s;  // only a broken queue ever waits this long

bool Ready(const std::shared_future<void>& done, std::chrono::milliseconds within) {
  return done.wait_for(within) == std::future_status::ready;
}

class EventQueueTest : public ::testing::Test {
 protected:
  // Runs `work` on a thread of its own; the future is ready once it returned.
  std::shared_future<void> OnAThread(std::function<void()> work) {
    threads_.push_back(std::async(std::launch::async, std::move(work)));
    return threads_.back().share();
  }
  std::shared_future<void> SendOnAThread(Event event) {
    return OnAThread([this, event] { queue_.Send(event); });
  }

  // Declared before the queue: a queue that goes lets its senders go, so a
  // test of a broken queue fails instead of waiting for ever.
  std::vector<std::future<void>> threads_;
  EventQueue<Event> queue_;
};

TEST_F(EventQueueTest, EventsComeOutInTheOrderTheyWentIn) {
  queue_.Post(1);
  queue_.Post(std::string("box"));
  queue_.Post(3);
  for (const Event& expected : {Event(1), Event(std::string("box")), Event(3)}) {
    const auto delivery = queue_.Next(kSafetyCap);
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->event, expected);
    EXPECT_FALSE(delivery->sender) << "a posted event holds nobody";
  }
  EXPECT_FALSE(queue_.Next(1ms)) << "nothing more was posted";
}

TEST_F(EventQueueTest, ASenderWaitsUntilItsEventIsHandled) {
  queue_.Post(1);
  const auto sent = SendOnAThread(2);

  const auto posted = queue_.Next(kSafetyCap);
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->event, Event(1));
  {
    const auto delivery = queue_.Next(kSafetyCap);
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->event, Event(2));
    EXPECT_FALSE(Ready(sent, 0ms)) << "the taker has not finished with it";
  }
  EXPECT_TRUE(Ready(sent, kSafetyCap));
}

TEST_F(EventQueueTest, ClosingReleasesSendersAndDropsWhatComesLater) {
  // The sender announces itself right before it sends, so its event is
  // almost always waiting when the queue closes; either way it must go on.
  const auto sent = OnAThread([this] {
    queue_.Post(std::string("about to send"));
    queue_.Send(1);
  });
  ASSERT_TRUE(queue_.Next(kSafetyCap));
  queue_.Close();
  EXPECT_TRUE(Ready(sent, kSafetyCap)) << "a sender whose event was never taken";

  EXPECT_TRUE(Ready(SendOnAThread(3), kSafetyCap)) << "a send to a closed queue returns at once";
  queue_.Post(4);
  EXPECT_FALSE(queue_.Next(kSafetyCap)) << "a closed queue hands out nothing";
}

TEST_F(EventQueueTest, ClosingWakesATakerThatWaits) {
  auto taken = std::async(std::launch::async, [this] { return queue_.Next(2 * kSafetyCap).has_value(); });
  queue_.Close();
  ASSERT_EQ(taken.wait_for(kSafetyCap), std::future_status::ready);
  EXPECT_FALSE(taken.get());
}

}  // namespace
}  // namespace common::events
