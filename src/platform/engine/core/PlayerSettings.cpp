/*
 * Carries the player's settings between the preference store and one shared copy per world, and
 * applies them to frame caps and look input. The first request for a world's copy loads it and
 * registers it as a service; later requests return that same object. Saving writes one key from
 * the copy, so a caller changes the field first and then saves.
 */
#include "platform/engine/core/PlayerSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/World.h"

namespace outpost {

namespace {

// A setting also needs its own line in load and branch in save; nothing here ties the three
// together.
constexpr std::array<PlayerSettings::Entry, 11> kTable{{
    {PlayerSettings::kSensitivity, PlayerSettings::Kind::Float,
     "look sensitivity, 1 to 10 (0: 5); 0.2 degrees per mouse pixel at 5, in proportion"},
    {PlayerSettings::kVerticalScale, PlayerSettings::Kind::Float,
     "vertical look speed as a share of horizontal, 0.5 to 2 (0: 1)"},
    {PlayerSettings::kInvertVertical, PlayerSettings::Kind::Flag,
     "1: moving the mouse, finger or stick up looks down"},
    {PlayerSettings::kFieldOfView, PlayerSettings::Kind::Float,
     "first-person vertical field of view in degrees, 55 to 90 (0: 65); the scope zooms from it"},
    {PlayerSettings::kFullscreen, PlayerSettings::Kind::Flag,
     "1: the window starts full screen (--fullscreen forces it for one run)"},
    {PlayerSettings::kVsyncOff, PlayerSettings::Kind::Flag,
     "1: frames do not wait for the display (--no-vsync forces it for one run)"},
    {PlayerSettings::kFrameRateCap, PlayerSettings::Kind::Int,
     "frames per second at most: 30, 40 or 60, -1 for no cap (0: the game's own, 40 in play)"},
    {PlayerSettings::kShowFrameRate, PlayerSettings::Kind::Flag,
     "1: a frames-per-second counter shows in the top-left corner"},
    {PlayerSettings::kKeepPlayingInBackground, PlayerSettings::Kind::Flag,
     "1: play goes on when the window loses focus (0: a mission or survival run pauses)"},
    {PlayerSettings::kTouchOpacity, PlayerSettings::Kind::Float,
     "opacity of the on-screen touch controls, 0.2 to 1 (0: 0.6)"},
    {PlayerSettings::kPadDeadZone, PlayerSettings::Kind::Float,
     "share of a gamepad stick's travel that counts as centred, 0.05 to 0.5 (0: 0.15)"},
}};

// A stored float, or the default where nothing (0) or nonsense is stored.
float stored(const PreferenceStore& store, std::string_view key, float fallback, float lo,
             float hi) {
  const float v = store.readFloat(key);
  // The store reads 0 for a missing key or a value of another type, so both give the default. NaN
  // has to be caught here because clamp would let it through.
  if (v == 0 || !std::isfinite(v)) return fallback;
  // With limits 1 to 10, a stored 25 becomes 10 and a stored -3 becomes 1.
  return std::clamp(v, lo, hi);
}

}  // namespace

std::span<const PlayerSettings::Entry> PlayerSettings::table() {
  return kTable;
}

PlayerSettings PlayerSettings::load(const PreferenceStore& store) {
  PlayerSettings s;
  s.sensitivity = stored(store, kSensitivity, kDefaultSensitivity, 1, 10);
  s.verticalScale = stored(store, kVerticalScale, 1, 0.5f, 2);
  s.invertVertical = store.readInt(kInvertVertical) == 1;
  s.fieldOfView = stored(store, kFieldOfView, 65, 55, 90);
  s.fullscreen = store.readInt(kFullscreen) == 1;
  // The key holds the opposite of the field, so an unwritten key, read as 0, leaves vsync on.
  s.vsync = store.readInt(kVsyncOff) != 1;
  const int cap = store.readInt(kFrameRateCap);
  s.frameRateCap = kAutoFrameRate;
  // Only an exact match is accepted: a stored 45 stays at kAutoFrameRate instead of moving to a
  // near cap.
  for (int offered : kFrameRateCaps)
    if (cap == offered) s.frameRateCap = cap;
  s.showFrameRate = store.readInt(kShowFrameRate) == 1;
  s.pauseOnFocusLoss = store.readInt(kKeepPlayingInBackground) != 1;
  s.touchOpacity = stored(store, kTouchOpacity, 0.6f, 0.2f, 1);
  s.padDeadZone = stored(store, kPadDeadZone, 0.15f, 0.05f, 0.5f);
  return s;
}

// Values go out unclamped, since ranges are applied on load. A key that matches no branch writes
// nothing.
void PlayerSettings::save(PreferenceStore& store, std::string_view key) const {
  auto flag = [&](bool on) { store.writeInt(key, on ? 1 : 0); };
  if (key == kSensitivity)
    store.writeFloat(key, sensitivity);
  else if (key == kVerticalScale)
    store.writeFloat(key, verticalScale);
  else if (key == kInvertVertical)
    flag(invertVertical);
  else if (key == kFieldOfView)
    store.writeFloat(key, fieldOfView);
  else if (key == kFullscreen)
    flag(fullscreen);
  else if (key == kVsyncOff)
    flag(!vsync);
  else if (key == kFrameRateCap)
    store.writeInt(key, frameRateCap);
  else if (key == kShowFrameRate)
    flag(showFrameRate);
  else if (key == kKeepPlayingInBackground)
    flag(!pauseOnFocusLoss);
  else if (key == kTouchOpacity)
    store.writeFloat(key, touchOpacity);
  else if (key == kPadDeadZone)
    store.writeFloat(key, padDeadZone);
}

PlayerSettings& PlayerSettings::of(World& world) {
  if (PlayerSettings* settings = world.service<PlayerSettings>()) return *settings;
  // The store is consulted only here, so later changes made directly in it do not reach the copy.
  auto settings = std::make_shared<PlayerSettings>(world.hasPreferences() ? load(world.prefs())
                                                                          : PlayerSettings{});
  world.setService(settings);
  return *settings;
}

void PlayerSettings::saved(World& world, std::string_view key) {
  if (world.hasPreferences()) of(world).save(world.prefs(), key);
}

// A chosen cap replaces the game's target, even a lower one: 60 with a target of 40 gives 60.
// Negative values, kNoFrameRateCap included, become 0.
int PlayerSettings::frameRateFor(int gameTarget) const {
  if (frameRateCap == kAutoFrameRate) return std::max(0, gameTarget);
  return std::max(0, frameRateCap);
}

// With verticalScale 0.5 and invert on, (4, 2) degrees become (4, -1), then (2, -0.5) units.
Vec2 PlayerSettings::lookUnits(Vec2 degrees) const {
  const float vertical = degrees.y * verticalScale * (invertVertical ? -1.0f : 1.0f);
  return Vec2{degrees.x, vertical} * (1.0f / kDegreesPerLookUnit);
}

Vec2 PlayerSettings::stickResponse(Vec2 stick, float curve) const {
  // A diagonal push can be longer than 1; the limit keeps the response from passing full strength.
  const float length = std::min(stick.length(), 1.0f);
  // The second test prevents a division by zero below when the dead zone is 0 and the stick is
  // centred.
  if (length <= padDeadZone || length <= 0) return {};
  // Radial, so a diagonal push is not cut to one axis.
  const float t = std::pow((length - padDeadZone) / (1.0f - padDeadZone), curve);
  // Dividing by the unlimited length makes the result exactly t long: (1, 1) gives about (0.71,
  // 0.71). With a zone of 0.15 and curve 2, (0.575, 0) gives t = 0.5 squared, so (0.25, 0).
  return stick * (t / stick.length());
}

}  // namespace outpost
