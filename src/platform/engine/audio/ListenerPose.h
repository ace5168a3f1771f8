// Where the ears are: the listener's place, facing and motion in the world.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

struct ListenerPose {
  Vec3 position;  // metres, world space
  Quat rotation;  // facing: +z forward, +y up, +x right
  Vec3 velocity;  // metres per second, world space; only Doppler reads it
};

}  // namespace outpost
