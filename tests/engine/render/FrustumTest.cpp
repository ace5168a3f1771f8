/*
 * Builds a frustum from a camera's combined matrix and checks spheres against it, including ones
 * whose centre is outside but whose radius reaches in.
 */
#include <gtest/gtest.h>

#include "platform/engine/render/ViewCamera.h"
#include "platform/engine/render/Frustum.h"

using namespace outpost;

TEST(Frustum, KeepsWhatTheCameraCanSeeAndDropsWhatItCannot) {
  ViewCamera camera;
  camera.position = {10, 2, 5};
  camera.rotation = Quat::euler(0, 90, 0);  // looking down +x
  camera.fov = 60;
  camera.nearClip = 0.1f;
  camera.farClip = 100;
  // The view matrix is applied first, then the projection, so the spheres can be given in world
  // space.
  const Frustum frustum(camera.projection(16.0f / 9.0f) * camera.viewMatrix());
  struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    bool visible;
  };
  // The camera is at x = 10 looking along +x, so depth is x - 10: the sphere at x = 115 starts at
  // depth 104, past the far clip of 100.
  const Case cases[] = {
      {"ahead", {30, 2, 5}, 1, true},
      {"behind", {-5, 2, 5}, 1, false},
      {"beyond the far plane", {115, 2, 5}, 1, false},
      {"straddling the far plane", {100.5f, 2, 5}, 1, true},
      {"far off to the side", {20, 2, 40}, 1, false},
      {"just outside the side but big enough to poke in", {20, 2, 5 + 20}, 15, true},
      {"around the camera", {10, 2, 5}, 0.5f, true},
      {"high above", {20, 60, 5}, 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frustum.intersectsSphere(c.centre, c.radius), c.visible) << c.what;
}
