// How the kit makes its sounds (shots, pickups, explosions, voices) until sound emitter
// components exist: one-shots at a place through the world's AudioSystem service, if any. Keeps
// the names of the last sounds asked for, for the console and tests.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class World;

class KitSounds {
 public:
  static constexpr std::size_t kRemembered = 64;

  // The world's kit sounds, made on first use.
  static KitSounds& of(World& world);
  // Plays the clip at the asset path `clip` once at `position` (volume 0..1). An empty name
  // plays nothing and is not remembered; a clip that will not load is remembered, logged once.
  static void play(World& world, std::string_view clip, Vec3 position, float volume = 1);

  // Clips made in code (synthesized), found by name before the asset files.
  void add(std::string name, AudioClipPtr clip) { clips_[std::move(name)] = std::move(clip); }
  // Names asked for, oldest first.
  const std::deque<std::string>& recent() const { return recent_; }
  void clearRecent() { recent_.clear(); }

 private:
  AudioClipPtr clipFor(World& world, const std::string& name);

  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  std::map<std::string, bool, std::less<>> missing_;
  std::deque<std::string> recent_;
};

}  // namespace outpost
