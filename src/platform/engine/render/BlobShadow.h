// A soft dark disc laid on the ground under a character or prop: our cheap stand-in for shadows.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

struct BlobShadow {
  Vec3 position;               ///< Ground point under the object, metres.
  float radius = 0.5f;         ///< Metres. [Limit: > 0]
  float darkness = 0.5f;       ///< 0 invisible .. 1 black at the centre.
  Vec3 groundNormal{0, 1, 0};  ///< For slopes; need not be unit length.
};

}  // namespace outpost
