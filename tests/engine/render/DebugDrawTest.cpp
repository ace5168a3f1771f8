// Debug lines and spheres as the shapes the renderer draws.
#include "platform/engine/render/DebugDraw.h"

#include <gtest/gtest.h>

#include "platform/engine/render/SceneFrame.h"

using namespace outpost;

namespace {

constexpr Color kGreen{0, 1, 0}, kRed{1, 0, 0};

TEST(DebugDraw, LinesAndSpheresBecomeUnlitShapesOfTheFrameThatCastNoShadow) {
  DebugDraw draw;
  draw.line({0, 0, 0}, {0, 0, 10}, kGreen);
  draw.line({1, 1, 1}, {1, 1, 1}, kRed);  // no length: nothing to draw
  draw.sphere({2, 0, 0}, 0.2f, kRed);
  SceneFrame frame;
  frame.hasCamera = true;
  // The bar's middle is at z = 5, so the camera is 25 m from it, the distance meant by the
  // thickness check below.
  frame.camera.position = {0, 0, -20};
  draw.addTo(frame);
  // The line without length adds no item, which makes the sphere the second one, at index 1.
  ASSERT_EQ(frame.items.size(), 2u);
  const SceneDrawItem& bar = frame.items.at(0);
  EXPECT_EQ(bar.mesh, Primitive::Box);
  EXPECT_TRUE(bar.material.unlit);
  EXPECT_FALSE(bar.castShadow);
  EXPECT_EQ(bar.material.colour, kGreen);
  // Elements 12 to 14 hold the translation and 0, 5 and 10 the scale of an unturned model, so 10
  // and 14 describe the bar along z.
  EXPECT_NEAR(bar.model.m[14], 5, 1e-4f) << "centred on the line";
  EXPECT_NEAR(bar.model.m[10], 10, 1e-3f) << "as long as the line";
  EXPECT_GT(bar.model.m[0], 0.05f) << "thick enough to see from 25 m";
  EXPECT_LT(bar.model.m[0], 0.15f);
  const SceneDrawItem& ball = frame.items.at(1);
  EXPECT_EQ(ball.mesh, Primitive::Sphere);
  EXPECT_NEAR(ball.model.m[0], 0.4f, 1e-4f) << "a unit-diameter sphere scaled to the radius";
}

}  // namespace
