/*
 * Checks that a draw list gathered from a world holds the right renderers, placements, textures,
 * camera and sun. Each test builds a small object tree, collects it with SceneDrawList::of, and
 * compares the items with what the scene nodes report. Several tests then change the world and
 * call collect on the same list, which must replace the earlier contents and not add to them. The
 * list is a snapshot, so a change in the world shows up after the next collect.
 */
#include "platform/engine/render/SceneDrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/World.h"
#include "platform/engine/render/DirectionalLight.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SceneCamera.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

// Compares element by element with a small tolerance, since the two matrices may round
// differently; the trace text names the element that is off.
void expectSameMatrix(const Mat4& actual, const Mat4& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

class SceneDrawListTest : public testing::EngineFixture {
 protected:
  // Each renderer is told apart by the red of its colour.
  MeshRenderer& shape(SceneObject& o, float id, MeshShape s = MeshShape::Box) {
    // Adds a new renderer on each call, so calling it twice on one object gives that object two,
    // which the tests use to mix enabled and disabled ones.
    auto* r = o.addComponent<MeshRenderer>();
    r->shape = s;
    r->colour = Color(id, 0, 0);
    return *r;
  }
  // Keeps list order, so comparing with a literal vector checks both which renderers were gathered
  // and in what order. The ids are small whole numbers, which float holds exactly.
  static std::vector<float> ids(const SceneDrawList& list) {
    std::vector<float> out;
    for (const auto& item : list.items) out.push_back(item.colour.r);
    return out;
  }
};

TEST_F(SceneDrawListTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
  SceneObject& root = world.createObject("Root");
  shape(root, 1);
  SceneObject& child = world.createObject("Child", &root);
  shape(child, 2, MeshShape::Sphere);
  shape(child, 3).setEnabled(false);
  SceneObject& hidden = world.createObject("Hidden", &root);
  hidden.setActive(false);
  shape(hidden, 4);
  // This object is active itself and is left out because its parent is not.
  shape(world.createObject("Under hidden", &hidden), 5);
  SceneObject& kept = world.createObject("Kept");
  world.keepAcrossLoads(kept);
  shape(kept, 6, MeshShape::Quad);

  SceneDrawList list = SceneDrawList::of(world);
  // Renderer 3 is disabled, 4 sits on an inactive object and 5 below one. Object 6 was made last
  // but comes first because it is kept across loads.
  EXPECT_EQ(ids(list), (std::vector<float>{6, 1, 2})) << "persistent scene first, then in order";
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.items.at(0).mesh, Primitive::Quad);
  EXPECT_EQ(list.items.at(2).mesh, Primitive::Sphere);

  hidden.setActive(true);
  child.setActive(false);
  list.collect(world);
  // Hiding the child drops 2, and showing the other branch brings in 4 and 5 together. Renderer 3
  // stays out in any case.
  EXPECT_EQ(ids(list), (std::vector<float>{6, 1, 4, 5}));
}

TEST_F(SceneDrawListTest, PlacementsAreWorldMatricesAndFollowTheirParents) {
  SceneObject& base = world.createObject("Base");
  base.node().setLocalPosition({1, 2, 3});
  base.node().setLocalEulerAngles({0, 90, 0});
  base.node().setLocalScale({2, 2, 2});
  SceneObject& arm = world.createObject("Arm", &base);
  arm.node().setLocalPosition({1, 0, 0});
  arm.node().setLocalEulerAngles({30, 0, 10});
  SceneObject& hand = world.createObject("Hand", &arm);
  hand.node().setLocalPosition({0, 0.5f, 0});
  // Rotation and scale at several levels, with uneven scale at the end, make a wrong order of
  // multiplication show up in the matrix.
  hand.node().setLocalScale({0.5f, 1, 0.25f});
  shape(hand, 1);

  SceneDrawList list = SceneDrawList::of(world);
  ASSERT_EQ(list.items.size(), 1u);
  expectSameMatrix(list.items.at(0).placement, hand.node().worldMatrix());
  // The local origin must land on the node's world position, which checks the translation without
  // relying on worldMatrix.
  Vec3 origin = list.items.at(0).placement.transformPoint({});
  EXPECT_NEAR(distance(origin, hand.node().position()), 0, 1e-5f);

  // Moving the topmost parent alone must still change the placement of the hand two levels below.
  base.node().setLocalPosition({-4, 0, 9});
  base.node().setLocalEulerAngles({0, -45, 0});
  list.collect(world);
  ASSERT_EQ(list.items.size(), 1u);
  expectSameMatrix(list.items.at(0).placement, hand.node().worldMatrix());
}

TEST_F(SceneDrawListTest, LookFlagsAndSharedTexturesComeThrough) {
  SceneObject& o = world.createObject("Props");
  MeshRenderer& a = shape(o, 1);
  a.texture = "textures/crate.png";
  a.textureTiling = {4, 2};
  a.castShadow = false;
  a.unlit = true;
  shape(o, 2).texture = "textures/sand.png";
  shape(o, 3).texture = "textures/crate.png";
  shape(o, 4);

  SceneDrawList list = SceneDrawList::of(world);
  ASSERT_EQ(list.items.size(), 4u);
  // Textures are listed once, in order of first use: crate gets 0, sand gets 1, and the third
  // renderer reuses 0. A renderer without a texture gets -1.
  EXPECT_EQ(list.textures, (std::vector<std::string>{"textures/crate.png", "textures/sand.png"}));
  EXPECT_EQ(list.items.at(0).texture, 0);
  EXPECT_EQ(list.items.at(1).texture, 1);
  EXPECT_EQ(list.items.at(2).texture, 0);
  EXPECT_EQ(list.items.at(3).texture, -1);
  EXPECT_EQ(list.items.at(0).textureTiling, (Vec2{4, 2}));
  EXPECT_FALSE(list.items.at(0).castShadow);
  EXPECT_TRUE(list.items.at(0).unlit);
  // The second renderer never had its flags set, so this pins the defaults and shows that the
  // first one's flags do not leak over.
  EXPECT_TRUE(list.items.at(1).castShadow);
  EXPECT_FALSE(list.items.at(1).unlit);
}

TEST_F(SceneDrawListTest, TheViewIsTheMainCameraAndTheSunTheFirstLight) {
  SceneObject& rig = world.createObject("Rig");
  rig.node().setPosition({3, 1.7f, -2});
  rig.node().setEulerAngles({10, 45, 0});
  SceneObject& eye = world.createObject("Eye", &rig);
  eye.setTag(SceneCamera::kMainTag);
  // The offset below a turned parent makes the local and world poses differ, so the view must be
  // taken from the world pose.
  eye.node().setLocalPosition({0, 0.2f, 0});
  auto* camera = eye.addComponent<SceneCamera>();
  camera->fieldOfView = 75;
  camera->nearClip = 0.05f;
  camera->farClip = 300;
  camera->clearColour = Color(0.1f, 0.2f, 0.3f);
  camera->skyGradient = false;
  // This camera has no main tag; choosing it would give a field of view of 20 where 75 is
  // expected.
  world.createObject("Other camera").addComponent<SceneCamera>()->fieldOfView = 20;

  SceneObject& sunObject = world.createObject("Sun");
  sunObject.node().setEulerAngles({50, 30, 0});
  auto* light = sunObject.addComponent<DirectionalLight>();
  light->intensity = 1.2f;
  light->fogEnd = 400;
  // Choosing this light, or the brightest one, would give an intensity of 9 where 1.2 is expected.
  world.createObject("Second sun").addComponent<DirectionalLight>()->intensity = 9;

  // The held gun rides on the camera and is drawn in its space.
  SceneObject& gun = world.createObject("Gun", &eye);
  gun.node().setLocalPosition({0.2f, -0.2f, 0.5f});
  shape(gun, 1).viewModel = true;

  SceneDrawList list = SceneDrawList::of(world);
  ASSERT_TRUE(list.view.has_value());
  EXPECT_NEAR(distance(list.view->position, eye.node().position()), 0, 1e-5f);
  EXPECT_NEAR(angleBetween(list.view->rotation, eye.node().rotation()), 0, 0.01f);
  EXPECT_EQ(list.view->fieldOfView, 75);
  EXPECT_EQ(list.view->nearClip, 0.05f);
  EXPECT_EQ(list.view->farClip, 300);
  EXPECT_EQ(list.view->clearColour, Color(0.1f, 0.2f, 0.3f));
  EXPECT_FALSE(list.view->skyGradient);

  ASSERT_TRUE(list.sun.has_value());
  EXPECT_EQ(list.sun->intensity, 1.2f);
  EXPECT_EQ(list.sun->fogEnd, 400);
  EXPECT_NEAR(distance(list.sun->direction, sunObject.node().forward()), 0, 1e-5f);

  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_TRUE(list.items.at(0).viewModel);
  // The camera stands near x = 3 and is turned, so a world placement would land far away. A view
  // model's origin must come out as its plain offset from the camera.
  Vec3 inCamera = list.items.at(0).placement.transformPoint({});
  EXPECT_NEAR(distance(inCamera, {0.2f, -0.2f, 0.5f}), 0, 1e-5f);

  // The other camera still exists but is not taken as a substitute, so the view is empty and the
  // gun, which is placed relative to the view, goes with it.
  eye.setTag("Untagged");
  list.collect(world);
  EXPECT_FALSE(list.view.has_value());
  EXPECT_TRUE(list.items.empty()) << "no camera to hold the view model";
}

}  // namespace
}  // namespace outpost
