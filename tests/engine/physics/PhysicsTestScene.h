// Small physics scenes built in code, shared by the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace outpost::test {

inline ColliderHandle addBox(PhysicsWorld& world, Vec3 position, Vec3 halfExtents, uint64_t id = 0,
                             int layer = 0, BodyType type = BodyType::Static, Quat rotation = {}) {
  ColliderDesc d;
  d.shape = ColliderShape::box(halfExtents);
  d.position = position;
  d.rotation = rotation;
  d.layer = layer;
  d.type = type;
  d.userId = id;
  return world.addCollider(d);
}

inline ColliderHandle addSphere(PhysicsWorld& world, Vec3 position, float radius, uint64_t id = 0,
                                int layer = 0, BodyType type = BodyType::Static) {
  ColliderDesc d;
  d.shape = ColliderShape::sphere(radius);
  d.position = position;
  d.layer = layer;
  d.type = type;
  d.userId = id;
  return world.addCollider(d);
}

inline ColliderHandle addTrigger(PhysicsWorld& world, Vec3 position, Vec3 halfExtents,
                                 uint64_t id = 0, int layer = 0) {
  ColliderDesc d;
  d.shape = ColliderShape::box(halfExtents);
  d.position = position;
  d.layer = layer;
  d.trigger = true;
  d.userId = id;
  return world.addCollider(d);
}

// A floor slab whose top face is at `top`.
inline ColliderHandle addFloor(PhysicsWorld& world, float top = 0, uint64_t id = 0,
                               float halfSize = 50) {
  return addBox(world, {0, top - 0.5f, 0}, {halfSize, 0.5f, halfSize}, id);
}

// Two triangles spanning the corners a, b, c, d in order.
inline ColliderShape quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  return ColliderShape::mesh({a, b, c, d}, {0, 1, 2, 0, 2, 3});
}

inline std::vector<uint64_t> ids(const std::vector<PhysicsHit>& hits) {
  std::vector<uint64_t> out;
  for (const PhysicsHit& h : hits) out.push_back(h.userId);
  return out;
}

// Error lines logged since the last call.
inline std::vector<std::string> takeErrors() {
  std::vector<std::string> out;
  for (const LogLine& line : LogSinks::get().takeCaptured())
    if (line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

// Starts each test with an empty log capture, so tests can check for error lines.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { LogSinks::get().takeCaptured(); }
  PhysicsWorld world;
};

}  // namespace outpost::test
