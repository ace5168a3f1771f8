// Works out how fast something moves from where it is each frame, for Doppler.
#pragma once

#include <optional>

#include "platform/engine/core/Math.h"

namespace outpost {

class VelocityTracker {
 public:
  // Faster than this is a teleport (a respawn, a shifted origin), not motion: it would make
  // every sound in earshot swoop.
  static constexpr float kMaxSpeed = 100.0f;  // metres per second

  // Metres per second since the last call; zero on the first call, while time stands still
  // (dt <= 0, seconds of game time) and after a teleport.
  Vec3 update(Vec3 position, float dt) {
    Vec3 velocity;
    if (last_ && dt > 0) {
      velocity = (position - *last_) / dt;
      if (!(velocity.lengthSquared() <= kMaxSpeed * kMaxSpeed)) velocity = Vec3{};
    }
    last_ = position;
    return velocity;
  }
  void reset() { last_.reset(); }

 private:
  std::optional<Vec3> last_;
};

}  // namespace outpost
