// The back key's toast on the shipped menu, drawn by the game for the desktop host, as the game
// renders it offscreen: a dark box of light text at the bottom centre, clear of the
// menu's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameSession.h"
#include "app/OffscreenScreenshot.h"
#include "engine/render/RenderTestSupport.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/Image.h"
#include "support/ScopedEnvironment.h"

namespace outpost {
namespace {

std::string text(Rgba8 p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// The toast's box: a dark near-neutral grey (the sand shows a little through it), unlike the
// menu's sand ground, its coloured buttons and its darker card.
bool toastBox(Rgba8 p) {
  const int high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b});
  return high > 45 && high < 75 && high - low <= 10;
}

TEST(ToastScreenshot, TheBackKeyToastSitsAtTheBottomCentreAboveTheMenuButtons) {
  auto keepAlive = testing::openTestWindow();
  if (!keepAlive) GTEST_SKIP() << "no offscreen GL context here";
  testing::ScopedEnvironment env;
  env.set("XDG_DATA_HOME", ::testing::TempDir());
  LogSinks::get().setEcho(false);
  AppOptions options;
  options.headless = true;
  options.fresh = true;
  options.language = "English";
  GameSession session(options);
  World& world = session.world();
  world.prefs().writeInt(SavedProgress::totalRewardGet, 7);  // no login gift over the menu
  ASSERT_TRUE(session.loadFirstScene());
  world.stepFrames(10, session.fixedDelta());
  EngineInput& input = inputOf(world);
  input.pressKey(Key::Escape);
  world.step(session.fixedDelta());
  input.releaseKey(Key::Escape);
  world.stepFrames(20, session.fixedDelta());
  const std::string path = ::testing::TempDir() + "toast-screenshot.png";
  ASSERT_EQ(OffscreenScreenshot::run(world, {.path = path, .frames = 1}), 0);
  LogSinks::get().setEcho(true);
  auto picture = Image::load(path);
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->height(), 720);

  // Down the middle column: the box starts below the menu's card buttons and ends above the
  // bottom row of buttons, which start at 620.
  int top = 400;
  while (top < 720 && !toastBox(picture->at(640, top))) ++top;
  ASSERT_LT(top, 720) << "no toast box at the bottom centre";
  // The text's glyphs break the column, so the box ends where the last grey run below it does.
  int bottom = top;
  for (int y = top; y < std::min(720, top + 120); ++y)
    if (toastBox(picture->at(640, y))) bottom = y;
  EXPECT_GT(top, 520);
  EXPECT_LT(bottom, 615);
  EXPECT_FALSE(toastBox(picture->at(640, 660))) << "the bottom row stays clear";
  // Centred, along a row above the text.
  const int row = top + 4, middle = (top + bottom) / 2;
  int left = 640, right = 640;
  while (left > 0 && toastBox(picture->at(left - 1, row))) --left;
  while (right < 1279 && toastBox(picture->at(right + 1, row))) ++right;
  EXPECT_NEAR((left + right) / 2.0, 640, 12) << left << " to " << right;
  // Light text on it.
  int light = 0;
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y)
      if (picture->at(x, y).r > 200 && picture->at(x, y).b > 200) ++light;
  EXPECT_GT(light, 200) << "the text at the box's middle is " << text(picture->at(640, middle));
}

}  // namespace
}  // namespace outpost
