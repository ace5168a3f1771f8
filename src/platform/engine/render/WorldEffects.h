// The effects the game has set off, kept in the world on game time: they freeze while the game
// is paused, can be checked with no window, and show in whatever draws the world next.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/engine/render/Effect.h"
#include "platform/engine/render/EffectSystem.h"

namespace outpost {

class World;

class WorldEffects {
 public:
  static constexpr std::size_t kRememberedStarts = 64;

  // The world's effects, made on first use.
  static WorldEffects& of(World& world);
  explicit WorldEffects(World& world) : world_(world) {}

  void add(const Effect& effect);
  // Aged to the world's present.
  const EffectSystem& live();
  // The effects started lately, oldest first, for tests and the console.
  const std::deque<Effect>& started() const { return started_; }

 private:
  void catchUp();

  World& world_;
  EffectSystem effects_;
  std::deque<Effect> started_;
  double seenTime_ = 0;
  double seenLevelStart_ = -1;
};

}  // namespace outpost
