// The props of the levels: crates, sandbag walls, concrete barriers, barrels, shipping
// containers, fences, a parked lorry, the watchtower's roof and braces, houses' windows and a
// palm. Those that stand in a level box's place are built to fill the unit box (-0.5..0.5), so
// the box's own scale sizes them and its collider is left as it was; the rest are in metres.
// Wood, cloth, paint and sand take the material: their renderer's colour is theirs.
#include <algorithm>
#include <array>
#include <cmath>

#include "models/ModelPalette.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshLibrary.h"

namespace outpost {

namespace {

using namespace palette;

const Color kWire{0.5f, 0.5f, 0.48f};

// Something built in metres at `size`, squeezed into the unit box.
template <typename Build>
MeshData unit(Vec3 size, Build build) {
  MeshBuilder b;
  b.push({}, Quat{}, {1 / size.x, 1 / size.y, 1 / size.z});
  build(b);
  b.pop();
  return b.finish();
}

// A crate 1 m a side: boards on every face inside a frame, a brace across the sides.
MeshData crate() {
  MeshBuilder b;
  b.paintMaterial();
  b.box({}, {0.94f, 0.94f, 0.94f}, 0.01f);
  b.paintMaterial({0.72f, 0.7f, 0.66f});
  for (float s : {-1.0f, 1.0f})
    for (float t : {-1.0f, 1.0f}) {
      b.box({s * 0.45f, 0, t * 0.45f}, {0.1f, 1.0f, 0.1f});
      b.box({s * 0.45f, t * 0.45f, 0}, {0.1f, 0.1f, 1.0f});
      b.box({0, s * 0.45f, t * 0.45f}, {1.0f, 0.1f, 0.1f});
    }
  for (float s : {-1.0f, 1.0f}) {
    b.push({s * 0.475f, 0, 0}, Quat::euler(45, 0, 0));
    b.box({}, {0.04f, 0.09f, 1.2f});
    b.pop();
    b.push({0, 0, s * 0.475f}, Quat::euler(0, 0, 45));
    b.box({}, {1.2f, 0.09f, 0.04f});
    b.pop();
  }
  return b.finish();
}

// A wall of sandbags 3 m long, 0.9 high and 0.6 deep: three courses of fat, rounded bags, each
// course set half a bag along, the top ones sagging over the edge.
MeshData sandbags() {
  return unit({3.0f, 0.9f, 0.6f}, [](MeshBuilder& b) {
    b.paintMaterial();
    b.box({0, 0, 0}, {2.96f, 0.86f, 0.5f}, 0.05f);  // the core, so no light gets through
    for (int course = 0; course < 3; ++course) {
      const float y = -0.3f + 0.3f * float(course);
      const float shift = course % 2 ? 0.25f : 0.0f;
      b.paintMaterial(course % 2 ? Color{0.92f, 0.9f, 0.86f} : Color{1, 1, 1});
      for (int i = -3; i <= 3; ++i) {
        const float centre = float(i) * 0.5f + shift;
        // Bags at the ends are cut to the wall's length, as half bags laid there.
        const float lo = std::max(centre - 0.24f, -1.5f), hi = std::min(centre + 0.24f, 1.5f);
        if (hi - lo < 0.1f) continue;
        b.box({(lo + hi) * 0.5f, y, 0}, {hi - lo, 0.3f, 0.58f}, 0.11f);
      }
    }
  });
}

// Two concrete barrier blocks end to end, 3 m in all, 0.8 high and 0.6 deep: wide foot, sloped
// faces, a narrow top.
MeshData barrier() {
  return unit({3.0f, 0.8f, 0.6f}, [](MeshBuilder& b) {
    const std::array<Vec2, 8> profile{{{-0.3f, -0.4f},
                                       {0.3f, -0.4f},
                                       {0.3f, -0.3f},
                                       {0.14f, -0.18f},
                                       {0.09f, 0.4f},
                                       {-0.09f, 0.4f},
                                       {-0.14f, -0.18f},
                                       {-0.3f, -0.3f}}};
    for (float block : {-0.75f, 0.75f}) {
      b.paintMaterial();
      b.push({block, 0, 0}, Quat::fromTo({0, 0, 1}, {1, 0, 0}));
      b.extrude(profile, 1.46f);
      b.pop();
      b.paint(kBlack, 0.4f);
      for (float x : {-0.4f, 0.4f}) b.box({block + x, -0.37f, 0}, {0.18f, 0.06f, 0.61f});
      b.paint({0.85f, 0.65f, 0.12f});
      for (float s : {-1.0f, 1.0f}) b.box({block, 0.25f, s * 0.1f}, {1.2f, 0.08f, 0.01f});
    }
  });
}

// A steel drum 0.6 m across and 0.9 high, standing on the ground at its origin.
MeshData barrel() {
  MeshBuilder b;
  b.paintMaterial();
  b.cylinder({0, 0.45f, 0}, 0.29f, 0.9f, 12, 0.02f);
  b.paintMaterial({0.8f, 0.8f, 0.8f});
  for (float y : {0.3f, 0.6f}) b.cylinder({0, y, 0}, 0.305f, 0.03f, 12);
  b.paint(kBlack);
  b.cylinder({0.15f, 0.9f, 0.0f}, 0.035f, 0.03f, 6);  // bung
  return b.finish();
}

// A 20-foot container: ridged sides, doors with their locking bars at the back, corner castings.
MeshData container() {
  return unit({6, 2.6f, 2.4f}, [](MeshBuilder& b) {
    b.paintMaterial();
    b.box({}, {5.9f, 2.5f, 2.3f}, 0.02f);
    b.paintMaterial({0.8f, 0.8f, 0.8f});
    for (int i = 0; i < 12; ++i) {
      const float x = -2.64f + 0.48f * float(i);
      for (float z : {-1.17f, 1.17f}) b.box({x, 0, z}, {0.11f, 2.3f, 0.05f});
    }
    b.paintMaterial({0.7f, 0.7f, 0.7f});
    for (float y : {-1.27f, 1.27f})
      for (float z : {-1.17f, 1.17f}) b.box({0, y, z}, {6.0f, 0.08f, 0.08f});
    b.paint(kSteel);
    for (float z : {-0.8f, -0.35f, 0.35f, 0.8f}) b.box({-2.97f, 0, z}, {0.04f, 2.4f, 0.04f});
    b.paint(kBlack);
    b.box({-2.96f, 0, 0}, {0.02f, 2.45f, 0.02f});  // where the doors meet
    for (float y : {-1.25f, 1.25f})
      for (float x : {-2.95f, 2.95f})
        for (float z : {-1.15f, 1.15f}) b.box({x, y, z}, {0.12f, 0.12f, 0.12f});
  });
}

// A wire fence panel 3 m long and 2 m high between two posts, standing on its origin.
MeshData fence() {
  MeshBuilder b;
  b.paint(kSteel);
  for (float x : {-1.5f, 1.5f}) b.cylinder({x, 1.05f, 0}, 0.04f, 2.1f, 6);
  b.cylinderBetween({-1.5f, 1.95f, 0}, {1.5f, 1.95f, 0}, 0.025f, 5);
  b.cylinderBetween({-1.5f, 0.1f, 0}, {1.5f, 0.1f, 0}, 0.02f, 5);
  b.paint(kWire);
  for (int i = 0; i < 10; ++i) {
    const float x = -1.5f + 0.3f * float(i);
    b.box({x + 0.15f, 1.02f, 0}, {0.008f, 1.84f, 0.008f});
  }
  for (int i = 0; i < 6; ++i) b.box({0, 0.2f + 0.33f * float(i), 0}, {3.0f, 0.008f, 0.008f});
  // Barbed wire along the top.
  for (float z : {-0.12f, 0.12f}) b.cylinderBetween({-1.5f, 2.12f, z}, {1.5f, 2.12f, z}, 0.01f, 4);
  return b.finish();
}

// A low wall of mud brick 3 m long, 1.1 high, with a coping, standing on its origin.
MeshData lowWall() {
  MeshBuilder b;
  b.paintMaterial();
  b.box({0, 0.5f, 0}, {3.0f, 1.0f, 0.35f}, 0.04f);
  b.paintMaterial({0.85f, 0.83f, 0.8f});
  b.box({0, 1.04f, 0}, {3.06f, 0.1f, 0.42f}, 0.03f);
  return b.finish();
}

// A window for a house wall, 1.2 m wide and 1 m high, its glass set 5 cm back, facing -z.
MeshData window() {
  return unit({1.2f, 1.0f, 0.1f}, [](MeshBuilder& b) {
    b.paint(kGlass);
    b.box({0, 0, 0.02f}, {1.0f, 0.8f, 0.04f});
    b.paintMaterial();
    b.box({0, 0.45f, 0}, {1.2f, 0.1f, 0.1f});
    b.box({0, -0.45f, -0.01f}, {1.26f, 0.1f, 0.12f});
    for (float x : {-0.55f, 0.0f, 0.55f}) b.box({x, 0, 0}, {0.1f, 1.0f, 0.1f});
  });
}

// The watchtower's roof, a low pyramid of sheet metal filling the unit box.
MeshData towerRoof() {
  MeshBuilder b;
  b.paintMaterial();
  const std::array<Vec2, 4> pyramid{{{0, -0.5f}, {0.707f, -0.5f}, {0.707f, -0.3f}, {0, 0.5f}}};
  b.push({}, Quat::euler(0, 45, 0));
  b.lathe({}, pyramid, 4);
  b.pop();
  return b.finish();
}

// Cross braces between the watchtower's four legs, in metres about its foot.
MeshData towerBraces() {
  MeshBuilder b;
  b.paint(kWood);
  constexpr float h = 1.8f, top = 2.6f;
  const std::array<Vec2, 4> corners{{{-h, -h}, {h, -h}, {h, h}, {-h, h}}};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec2 a = corners[i], c = corners[(i + 1) % corners.size()];
    b.cylinderBetween({a.x, 0.3f, a.y}, {c.x, top, c.y}, 0.05f, 5);
    b.cylinderBetween({c.x, 0.3f, c.y}, {a.x, top, a.y}, 0.05f, 5);
  }
  return b.finish();
}

// A palm about 6 m tall on its origin: a leaning ringed trunk and a crown of drooping fronds.
MeshData palm() {
  MeshBuilder b;
  b.paint({0.45f, 0.36f, 0.25f});
  Vec3 at{0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    const Vec3 next = at + Vec3{0.03f * float(i), 1.0f, 0.01f * float(i)};
    b.cylinderBetween(at, next, 0.2f - 0.015f * float(i), 7);
    at = next;
  }
  b.paint({0.24f, 0.42f, 0.16f});
  for (int i = 0; i < 8; ++i) {
    const float yaw = 45.0f * float(i) + 10.0f;
    b.push(at, Quat::euler(0, yaw, 0));
    const std::array<Vec2, 5> frond{
        {{0, 0}, {1.0f, 0.3f}, {2.4f, -0.4f}, {1.1f, 0.05f}, {0, -0.1f}}};
    b.extrude(frond, 0.35f);
    b.pop();
  }
  b.paint({0.35f, 0.25f, 0.15f});
  b.sphere(at, 0.3f, 6, 4);  // dates
  return b.finish();
}

// A wooden power pole 7 m tall with its cross arm, on its origin.
MeshData pole() {
  MeshBuilder b;
  b.paint(kWood);
  b.cylinder({0, 3.5f, 0}, 0.12f, 7.0f, 7);
  b.box({0, 6.6f, 0}, {1.6f, 0.12f, 0.12f});
  b.paint({0.85f, 0.85f, 0.8f});
  for (float x : {-0.7f, 0.0f, 0.7f}) b.cylinder({x, 6.75f, 0}, 0.04f, 0.16f, 6);
  return b.finish();
}

// A parked lorry under its canvas, filling the mission level's two boxes for it: the bed from
// z = -2.9 to 1.7 and the cab from 1.7 to 3.1, on its origin.
MeshData parkedTruck() {
  MeshBuilder b;
  b.paint(kBlack);
  for (float x : {-0.5f, 0.5f}) b.box({x, 0.6f, 0.1f}, {0.14f, 0.16f, 5.9f});
  b.paintMaterial();
  b.box({0, 1.15f, 2.4f}, {2.3f, 1.3f, 1.35f}, 0.1f);   // cab
  b.box({0, 0.7f, 2.95f}, {2.3f, 0.4f, 0.35f}, 0.05f);  // bonnet front
  b.paint(kGlass);
  b.push({0, 1.45f, 3.08f}, Quat::euler(-8, 0, 0));
  b.box({}, {1.9f, 0.5f, 0.04f});
  b.pop();
  b.paint(kBlack);
  b.box({0, 0.65f, 3.13f}, {2.4f, 0.2f, 0.1f}, 0.02f);  // bumper
  b.paint({0.95f, 0.9f, 0.7f});
  for (float x : {-0.85f, 0.85f}) b.box({x, 0.85f, 3.13f}, {0.2f, 0.14f, 0.04f});
  // The bed and the canvas tilt over it, on its hoops.
  b.paintMaterial({0.85f, 0.85f, 0.8f});
  b.box({0, 0.95f, -0.6f}, {2.4f, 0.5f, 4.6f}, 0.03f);
  b.paintMaterial({0.8f, 0.82f, 0.7f});
  b.box({0, 1.85f, -0.6f}, {2.36f, 1.3f, 4.5f}, 0.12f);
  b.paintMaterial({0.7f, 0.72f, 0.6f});
  for (float z : {-2.6f, -1.4f, -0.2f, 1.0f}) b.box({0, 1.85f, z}, {2.42f, 1.36f, 0.08f}, 0.04f);
  // Six wheels.
  b.paint({0.08f, 0.08f, 0.08f});
  for (float z : {2.3f, -1.2f, -2.3f})
    for (float x : {-1.0f, 1.0f}) {
      b.push({x, 0.45f, z}, Quat::euler(0, 0, 90));
      b.cylinder({}, 0.45f, 0.3f, 12, 0.05f);
      b.pop();
    }
  return b.finish();
}

[[maybe_unused]] const bool kDefined =
    MeshLibrary::define("prop.crate", crate) && MeshLibrary::define("prop.sandbags", sandbags) &&
    MeshLibrary::define("prop.barrier", barrier) && MeshLibrary::define("prop.barrel", barrel) &&
    MeshLibrary::define("prop.container", container) && MeshLibrary::define("prop.fence", fence) &&
    MeshLibrary::define("prop.lowwall", lowWall) && MeshLibrary::define("prop.window", window) &&
    MeshLibrary::define("prop.tower.roof", towerRoof) &&
    MeshLibrary::define("prop.tower.braces", towerBraces) &&
    MeshLibrary::define("prop.palm", palm) && MeshLibrary::define("prop.pole", pole) &&
    MeshLibrary::define("truck.parked", parkedTruck);

}  // namespace

}  // namespace outpost
