/*
 * Checks how player settings are read from a preference store, kept in range, written back key by
 * key, and applied to look and stick input. The tests use in-memory stores, so each starts empty.
 * Loading falls back to a default for whatever the store lacks, and the last test follows the
 * single copy that a World holds and edits in place.
 */
#include "platform/engine/core/PlayerSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/World.h"

namespace outpost {
namespace {

TEST(PlayerSettings, AnEmptyStoreGivesTheDefaults) {
  PreferenceStore store = PreferenceStore::openInMemory();
  const PlayerSettings s = PlayerSettings::load(store);
  EXPECT_FLOAT_EQ(s.sensitivity, 5);
  EXPECT_FLOAT_EQ(s.verticalScale, 1);
  EXPECT_FALSE(s.invertVertical);
  EXPECT_FLOAT_EQ(s.fieldOfView, 65);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_TRUE(s.vsync);
  EXPECT_EQ(s.frameRateCap, PlayerSettings::kAutoFrameRate);
  EXPECT_EQ(s.frameRateFor(40), 40) << "automatic: the game's own target";
  // A negative target from the game comes out as 0, the same result the no-cap setting gives.
  EXPECT_EQ(s.frameRateFor(-1), 0);
  EXPECT_FALSE(s.showFrameRate);
  EXPECT_TRUE(s.pauseOnFocusLoss);
  EXPECT_FLOAT_EQ(s.touchOpacity, 0.6f);
  EXPECT_FLOAT_EQ(s.padDeadZone, 0.15f);
  EXPECT_FLOAT_EQ(s.mouseDegreesPerPixel(), 0.2f) << "what one pixel turned before the setting";
}

TEST(PlayerSettings, EverySettingSurvivesTheStoreUnderItsOwnKey) {
  PreferenceStore store = PreferenceStore::openInMemory();
  PlayerSettings s;
  // Every value set here differs from its default, so a setting that failed to save or load would
  // show up after the reload.
  s.sensitivity = 8;
  s.verticalScale = 1.5f;
  s.invertVertical = true;
  s.fieldOfView = 80;
  s.fullscreen = true;
  s.vsync = false;
  s.frameRateCap = PlayerSettings::kNoFrameRateCap;
  s.showFrameRate = true;
  s.pauseOnFocusLoss = false;
  s.touchOpacity = 0.9f;
  s.padDeadZone = 0.3f;
  std::set<std::string> keys;
  for (const PlayerSettings::Entry& e : PlayerSettings::table()) {
    // Each call writes one key only; walking the whole table is what stores all the settings.
    s.save(store, e.key);
    keys.insert(std::string(e.key));
    EXPECT_FALSE(e.meaning.empty()) << e.key;
  }
  EXPECT_EQ(keys.size(), PlayerSettings::table().size()) << "one key each";
  const PlayerSettings back = PlayerSettings::load(store);
  EXPECT_FLOAT_EQ(back.sensitivity, 8);
  EXPECT_FLOAT_EQ(back.verticalScale, 1.5f);
  EXPECT_TRUE(back.invertVertical);
  EXPECT_FLOAT_EQ(back.fieldOfView, 80);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_FALSE(back.vsync);
  EXPECT_EQ(back.frameRateCap, PlayerSettings::kNoFrameRateCap);
  EXPECT_EQ(back.frameRateFor(40), 0) << "no cap, whatever the game asks";
  EXPECT_EQ(store.readInt(PlayerSettings::kFrameRateCap), -1) << "stored as -1: 0 means unset";
  EXPECT_TRUE(back.showFrameRate);
  EXPECT_FALSE(back.pauseOnFocusLoss);
  EXPECT_FLOAT_EQ(back.touchOpacity, 0.9f);
  EXPECT_FLOAT_EQ(back.padDeadZone, 0.3f);
}

TEST(PlayerSettings, ValuesOutsideTheirRangeAreBroughtIntoIt) {
  PreferenceStore store = PreferenceStore::openInMemory();
  // Numbers out of range go to the nearest limit: 50 becomes 10 and a field of view of 10 becomes
  // 55. The frame rate cap is a choice from a list, so 77 falls back to automatic instead.
  store.writeFloat(PlayerSettings::kSensitivity, 50);
  store.writeFloat(PlayerSettings::kFieldOfView, 10);
  store.writeInt(PlayerSettings::kFrameRateCap, 77);
  const PlayerSettings s = PlayerSettings::load(store);
  EXPECT_FLOAT_EQ(s.sensitivity, 10);
  EXPECT_FLOAT_EQ(s.fieldOfView, 55);
  EXPECT_EQ(s.frameRateCap, PlayerSettings::kAutoFrameRate)
      << "a cap the settings do not offer is the default";
}

TEST(PlayerSettings, LookUnitsTakeTheVerticalShareAndTheInvert) {
  PlayerSettings s;
  EXPECT_EQ(s.lookUnits({4, 2}), (Vec2{2, 1}));
  // The defaults halve both parts, {4, 2} to {2, 1}. Doubling the vertical share gives 2 and the
  // invert makes it -2, while the horizontal part stays at 2.
  s.verticalScale = 2;
  s.invertVertical = true;
  EXPECT_EQ(s.lookUnits({4, 2}), (Vec2{2, -2}));
}

TEST(PlayerSettings, AStickInsideTheDeadZoneIsCentredAndRisesToOneAtTheEdge) {
  PlayerSettings s;
  s.padDeadZone = 0.2f;
  // The length of {0.1, 0.1} is about 0.14, inside the zone of 0.2.
  EXPECT_EQ(s.stickResponse({0.1f, 0.1f}), Vec2{});
  EXPECT_NEAR(s.stickResponse({1, 0}).x, 1, 1e-5);
  // The part past the zone is rescaled: (0.6 - 0.2) / (1 - 0.2) = 0.5, and the exponent 2 on the
  // next line turns that into 0.25.
  EXPECT_NEAR(s.stickResponse({0.6f, 0}).x, 0.5f, 1e-5) << "linear past the zone for walking";
  EXPECT_NEAR(s.stickResponse({0.6f, 0}, 2).x, 0.25f, 1e-5) << "squared for aiming";
  const Vec2 diagonal = s.stickResponse({0.6f, 0.6f});
  EXPECT_NEAR(diagonal.x, diagonal.y, 1e-6) << "the zone is round: a diagonal keeps its way";
}

TEST(PlayerSettings, TheWorldKeepsOneCopyReadFromItsStore) {
  PreferenceStore store = PreferenceStore::openInMemory();
  store.writeFloat(PlayerSettings::kFieldOfView, 72);
  World world;
  world.setPreferences(&store);
  PlayerSettings& s = PlayerSettings::of(world);
  EXPECT_FLOAT_EQ(s.fieldOfView, 72);
  s.fieldOfView = 58;
  PlayerSettings::saved(world, PlayerSettings::kFieldOfView);
  // Saving writes the store but does not replace the world's copy, so references such as s stay
  // good.
  EXPECT_EQ(&PlayerSettings::of(world), &s);
  EXPECT_FLOAT_EQ(store.readFloat(PlayerSettings::kFieldOfView), 58);
}

}  // namespace
}  // namespace outpost
