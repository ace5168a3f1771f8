// Small real levels the navigation tests bake, and checks against the boxes in them.
#pragma once

#include <cmath>

#include "platform/engine/core/Math.h"
#include "platform/engine/navigation/NavBox.h"
#include "platform/engine/navigation/NavGeometry.h"

namespace outpost::navtest {

// A closed crate 4 x 2 x 4 m standing on the floor in the middle of the yard.
inline const NavBox kCrate{{0, 1, 0}, {2, 1, 2}, Quat::identity()};
// A 4 x 3 x 4 m block turned 45 degrees about y, east of the crate.
inline const NavBox kTurnedBlock{{12, 1.5f, 0}, {2, 1.5f, 2}, Quat::euler(0, 45, 0)};
// A 6 x 0.2 x 6 m deck 2.5 m up, north of the crate: there is headroom to walk under it.
inline const NavBox kDeck{{0, 2.6f, 12}, {3, 0.1f, 3}, Quat::identity()};

// A floor of `size` metres square at y = 0, centred on the origin.
inline void addFloor(NavGeometry& g, float size) {
  const float h = size / 2;
  g.addQuad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
}

// 40 m floor with the crate, the turned block and the deck.
inline NavGeometry crateYard() {
  NavGeometry g;
  addFloor(g, 40);
  g.addBox(kCrate);
  g.addBox(kTurnedBlock);
  g.addBox(kDeck);
  return g;
}

// A 200 m floor crossed by four 180 m walls whose gaps alternate between the east and west
// ends: a route from the south-west corner to the north-west one snakes about 740 m.
inline NavGeometry serpentine() {
  NavGeometry g;
  addFloor(g, 200);
  for (int w = 0; w < 4; ++w) {
    g.addBox({{w % 2 ? 10.0f : -10.0f, 2, -60 + 40.0f * w}, {90, 2, 1}, Quat::identity()});
  }
  return g;
}
inline constexpr Vec3 kSerpentineStart{-95, 0, -95};
inline constexpr Vec3 kSerpentineEnd{-95, 0, 95};

// True when `p` lies within the box grown by `margin` metres on every side.
inline bool insideBox(Vec3 p, const NavBox& box, float margin = 0) {
  const Vec3 local = box.rotation.normalized().conjugate() * (p - box.center);
  const Vec3 h = box.halfExtents;
  return std::fabs(local.x) < h.x + margin && std::fabs(local.y) < h.y + margin &&
         std::fabs(local.z) < h.z + margin;
}

}  // namespace outpost::navtest
