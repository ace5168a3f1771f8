/*
 * Tests the queue that gives toasts the screen one at a time. Callers pass the time in with each
 * push and each look, so no clock or world is needed. A toast starts when it is pushed or when the
 * one before it ends, whichever is later, and its text and opacity follow from its age.
 */
#include "platform/host/ToastQueue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace outpost {
namespace {

std::string onScreenAt(const ToastQueue& queue, double now) {
  std::optional<ToastQueue::Toast> toast = queue.onScreen(now);
  return toast ? toast->text : "-";
}

TEST(ToastQueue, ToastsTakeTurnsOnScreenInTheOrderTheyCame) {
  ToastQueue queue;
  struct Case {
    double now;
    const char* pushed;  // at `now`, before looking
    const char* shown;
  };
  const double slot = ToastQueue::kSlotSeconds;
  // All rows share one queue, so their times must rise. "one" holds the screen from 1 to 1 + slot;
  // "two", though pushed at 1.5, gets the next slot, and "three" the one after. The end of a slot
  // already belongs to the next toast.
  const Case cases[] = {
      {0.9, nullptr, "-"},
      {1, "one", "one"},
      {1.5, "two", "one"},  // waits for "one"
      {2, "three", "one"},  // and for "two"
      {1 + slot - 0.01, nullptr, "one"},
      {1 + slot, nullptr, "two"},
      {1 + 2 * slot, nullptr, "three"},
      {1 + 3 * slot, nullptr, "-"},
      {20, "later", "later"},  // the screen is free by then: at once
      {20 + slot, nullptr, "-"},
  };
  for (const Case& c : cases) {
    if (c.pushed) queue.push(c.pushed, c.now);
    EXPECT_EQ(onScreenAt(queue, c.now), c.shown) << "at " << c.now;
  }
}

TEST(ToastQueue, EachToastFadesInThenStaysThenFadesOut) {
  ToastQueue queue;
  queue.push("hello", 10);
  struct Case {
    double age;
    float opacity;
  };
  // Opacity climbs from 0 to 1 over the fade-in, holds until kShowSeconds and then falls. The last
  // row, a millisecond before the end, only has to be near 0, given the tolerance of 0.01.
  const Case cases[] = {
      {0, 0},
      {ToastQueue::kFadeInSeconds / 2, 0.5f},
      {ToastQueue::kFadeInSeconds, 1},
      {ToastQueue::kShowSeconds - 0.01, 1},
      {ToastQueue::kShowSeconds + ToastQueue::kFadeOutSeconds / 2, 0.5f},
      {ToastQueue::kSlotSeconds - 0.001, 0.002f},
  };
  for (const Case& c : cases) {
    std::optional<ToastQueue::Shown> shown = queue.shown(10 + c.age);
    ASSERT_TRUE(shown) << "age " << c.age;
    EXPECT_NEAR(shown->opacity, c.opacity, 0.01) << "age " << c.age;
  }
  EXPECT_FALSE(queue.shown(10 + ToastQueue::kSlotSeconds));
}

TEST(ToastQueue, TheShownTextIsLookedUpAndTheQueuedOneKeptAsAsked) {
  ToastQueue queue;
  queue.push("您的金币不足", 0);
  queue.push("no entry", 0);
  // Set after both pushes and still applied, so the lookup happens when a toast is read, not when
  // it is queued.
  queue.setTextLookup([](const std::string& text) {
    return text == "您的金币不足" ? std::string("Not enough coins") : text;
  });
  EXPECT_EQ(queue.shown(0.5)->text, "Not enough coins");
  EXPECT_EQ(queue.shown(0.5 + ToastQueue::kSlotSeconds)->text, "no entry");
  EXPECT_EQ(queue.all().at(0).text, "您的金币不足");
}

TEST(ToastQueue, OnlyAQueueThatKeepsHistoryListsToastsThatAreGone) {
  for (bool keepHistory : {false, true}) {
    SCOPED_TRACE(keepHistory);
    ToastQueue queue(keepHistory);
    // Pushes come 10 seconds apart, longer than a slot, so each toast is gone before the next
    // arrives. After the last one, at 990, a queue without history holds that toast alone.
    for (int i = 0; i < 100; ++i) queue.push("toast", i * 10.0);
    EXPECT_EQ(queue.all().size(), keepHistory ? 100u : 1u);
    EXPECT_EQ(onScreenAt(queue, 990), "toast");
  }
}

}  // namespace
}  // namespace outpost
