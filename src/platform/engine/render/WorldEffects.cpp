/*
 * Ages effects on demand: both adding and reading first catch up with the game clock, so no
 * per-frame update is needed. A changed level start clears everything.
 */
#include "platform/engine/render/WorldEffects.h"

#include <memory>

#include "platform/engine/core/World.h"

namespace outpost {

WorldEffects& WorldEffects::of(World& world) {
  if (WorldEffects* existing = world.service<WorldEffects>()) return *existing;
  world.setService(std::make_shared<WorldEffects>(world));
  return *world.service<WorldEffects>();
}

void WorldEffects::catchUp() {
  const GameTime& time = world_.time();
  if (time.levelStart != seenLevelStart_) {
    // A new scene: what burned in the last one is gone with it.
    seenLevelStart_ = time.levelStart;
    effects_.clear();
    started_.clear();
    seenTime_ = time.now;
  }
  if (time.now > seenTime_) effects_.advance(float(time.now - seenTime_));
  seenTime_ = time.now;
}

void WorldEffects::add(const Effect& effect) {
  // Older effects are aged before the new one joins, or it would be advanced by time that passed
  // before it began.
  catchUp();
  effects_.add(effect);
  if (started_.size() >= kRememberedStarts) started_.pop_front();
  started_.push_back(effect);
}

const EffectSystem& WorldEffects::live() {
  catchUp();
  return effects_;
}

}  // namespace outpost
