/*
 * Feeds rectangles to an AtlasPacker and checks the slots it returns against the sheet's bounds
 * and against one another. A refused insert comes back as an empty result, which the tests use to
 * detect a full sheet before growing or resetting it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/render/AtlasPacker.h"

using namespace outpost;

namespace {
struct Box {
  int x, y, w, h;
};
bool overlap(const Box& a, const Box& b) {
  // Strict comparisons let boxes share an edge: one ending at x = 5 does not overlap one starting
  // at 5.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

TEST(AtlasPacker, PlacesMixedSizesInsideWithoutOverlapUntilFullThenGrows) {
  AtlasPacker packer(128, 64);
  std::vector<Box> placed;
  int refused = 0;
  for (int i = 0; i < 200; ++i) {
    // Widths run from 5 to 17 and heights from 8 to 18, averaging about 143 pixels of area, so 200
    // of them far exceed the sheet's 8192.
    const int w = 5 + (i * 7) % 13, h = 8 + (i * 5) % 11;
    auto slot = packer.insert(w, h);
    if (!slot) {
      ++refused;
      continue;
    }
    Box b{slot->x, slot->y, w, h};
    EXPECT_GE(b.x, 0);
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.x + b.w, packer.width());
    EXPECT_LE(b.y + b.h, packer.height());
    for (const Box& other : placed) ASSERT_FALSE(overlap(b, other)) << "insert " << i;
    placed.push_back(b);
  }
  EXPECT_GT(refused, 0) << "a 128x64 sheet cannot hold 200 glyphs";
  packer.growHeight(256);
  auto slot = packer.insert(10, 10);
  ASSERT_TRUE(slot);
  EXPECT_GE(slot->y + 10, 64) << "new room is below the old rows";
}

TEST(AtlasPacker, RefusesWhatIsWiderThanTheSheetAndStartsOverOnReset) {
  AtlasPacker packer(32, 32);
  EXPECT_FALSE(packer.insert(40, 4));
  ASSERT_TRUE(packer.insert(30, 30));
  // Only 2 pixels remain on either axis, so a second one cannot fit until the reset.
  EXPECT_FALSE(packer.insert(30, 30));
  packer.reset();
  auto again = packer.insert(30, 30);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->x, 0);
  EXPECT_EQ(again->y, 0);
}
