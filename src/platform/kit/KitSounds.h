// How the kit makes its sounds that belong to no emitter (shots, pickups, blasts): one-shots at
// a place through the world's AudioWorld, if one is installed. Keeps the names of the last
// sounds asked for, for the console and tests.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/engine/core/Math.h"

namespace outpost {

class Component;
class World;

class KitSounds {
 public:
  static constexpr std::size_t kRemembered = 64;

  // The world's kit sounds, made on first use.
  static KitSounds& of(World& world);
  // Plays `clip` ("synth:..." or a sound file below assets/) once at `position`, volume 0..1.
  // An empty name plays nothing and is not remembered. `askedBy` names who wants it, for the
  // error when the clip cannot be made.
  static void play(World& world, std::string_view askedBy, std::string_view clip, Vec3 position,
                   float volume = 1);
  // The same for the sound a component's `field` names: the error names its object and field.
  static void play(Component& asker, std::string_view field, std::string_view clip, Vec3 position,
                   float volume = 1);

  // Makes the clip now, at a scene's start, so that its first use in play costs nothing; it
  // plays nothing. The error for a name that cannot be made names `asker` and `field`.
  static void prepare(Component& asker, std::string_view field, std::string_view clip);

  // Names asked for, oldest first.
  const std::deque<std::string>& recent() const { return recent_; }
  void clearRecent() { recent_.clear(); }

 private:
  std::deque<std::string> recent_;
};

}  // namespace outpost
