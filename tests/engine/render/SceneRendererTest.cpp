/*
 * Draws small scenes into an offscreen picture, reads it back with capture() and compares pixels
 * within tolerances. Some tests register a source with addSource() and step the world, which makes
 * the source fill the SceneFrame; others build a SceneFrame by hand and pass it to draw(). World
 * points are turned into pixels through the camera of lastFrame(), so a capture and its camera
 * must belong to the same step. Canvas positions are given in 1280 x 720 reference pixels and
 * scaled to the picture. The blob shadow test is pure arithmetic and needs no picture.
 */
#include "platform/engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/TestScene.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/Font.h"

using namespace outpost;
using namespace outpost::testing;

namespace {

// Edges are cut to whole pixels, with the right and bottom ones exclusive. Pixels outside the
// image are skipped, so an area may hang over its border.
int countNear(const Image& image, const PixelRect& area, Color colour, int tolerance) {
  int count = 0;
  for (int y = int(area.y); y < int(area.bottom()); ++y)
    for (int x = int(area.x); x < int(area.right()); ++x)
      if (image.contains(x, y) && near(image.at(x, y), colour, tolerance)) ++count;
  return count;
}

class SceneRendererTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // The base SetUp may skip or fail, and that does not stop this function by itself. Returning
    // here leaves scene_ null, which TearDown checks for.
    if (IsSkipped() || HasFatalFailure()) return;
    scene_ = &world_.addSystem<SceneRenderer>(Font::loadUiFont());
    scene_->attachGraphics(dialect());
    scene_->setViewport(kTestWidth, kTestHeight);
  }
  void TearDown() override {
    // Graphics are released before the base class tears down, the reverse of the order in SetUp.
    if (scene_) scene_->releaseGraphics();
    OffscreenTest::TearDown();
  }
  World world_;
  // Points at the system added to world_; null until SetUp gets past the base class.
  SceneRenderer* scene_ = nullptr;
};

TEST_F(SceneRendererTest, WorldFrameShowsSkyGroundLitBoxShadowAndText) {
  bool sunShadows = true;
  // The flag is captured by reference, so changing it below takes effect on the next step. The
  // scene keeps this source after the test body ends, so the world must not be stepped once
  // sunShadows is gone.
  scene_->addSource([&](World& world, SceneFrame& frame) {
    buildTestScene(world, frame);
    frame.lighting.shadows = sunShadows;
  });
  world_.stepFrames(2, 1.0f / 60);
  const Image sunlit = capture();
  // Written before the checks, so a failing run still leaves its picture to look at.
  Screenshot::writePng(sunlit, buildFile("scene-renderer-sun-shadow.png"));
  {
    const ViewCamera& camera = scene_->lastFrame().camera;
    // The sun comes from -x and -z: the box's shadow falls beside it on the far right.
    const float shaded = brightness(pixelAt(sunlit, project(camera, {2.2f, 0, 0.8f})));
    const float open = brightness(pixelAt(sunlit, project(camera, {-2.5f, 0, -2.5f})));
    // The shaded spot must be over a fifth darker than open ground; a slight difference in shading
    // is not enough.
    EXPECT_LT(shaded, open * 0.8f);
  }
  // With shadows off, a blob under the box stands in for the sun's shadow.
  sunShadows = false;
  world_.stepFrames(1, 1.0f / 60);
  const Image picture = capture();
  Screenshot::writePng(picture, buildFile("scene-renderer.png"));
  const ViewCamera& camera = scene_->lastFrame().camera;

  const Rgba8 sky = picture.at(kTestWidth / 2, 3);
  EXPECT_GT(int(sky.b), int(sky.r)) << "the top of the picture is sky blue";
  const Rgba8 ground = pixelAt(picture, project(camera, {-4, 0, -3}));
  EXPECT_GT(int(ground.r), int(ground.b)) << "the ground near the camera is sand";

  // The face towards the sun against the one facing away.
  const Vec3 litFace = Vec3{0, 1, 0} + kTestBoxTurn * Vec3{0, 0, -1} * 0.99f;
  const Vec3 darkFace = Vec3{0, 1, 0} + kTestBoxTurn * Vec3{1, 0, 0} * 0.99f;
  EXPECT_GT(brightness(pixelAt(picture, project(camera, litFace))),
            brightness(pixelAt(picture, project(camera, darkFace))) + 10);

  // The blob darkens the ground in front of the box's lit face, not the ground further out.
  const float nearFoot = brightness(pixelAt(picture, project(camera, {-0.9f, 0, -0.9f})));
  const float farGround = brightness(pixelAt(picture, project(camera, {-2.5f, 0, -2.5f})));
  EXPECT_LT(nearFoot, farGround - 5);

  // Only the text checks below depend on the font. The checks above have already run, and a
  // failure among them still fails the test.
  if (!scene_->ui()->hasFont()) GTEST_SKIP() << "no UI font installed (fonts-wqy-microhei)";
  // 560..680 of 720 reference pixels: the bottom sixth of the picture.
  const float s = UiCanvasDraw::fitScale({1280, 720}, kTestWidth, kTestHeight);
  // At a quarter scale this area covers columns 2 to 151 and rows 140 to 169. The next one starts
  // at column 175, past the end of the text.
  EXPECT_GT(countNear(picture, {10 * s, 560 * s, 600 * s, 120 * s}, kTestTextColour, 20), 40);
  EXPECT_EQ(countNear(picture, {700 * s, 560 * s, 500 * s, 120 * s}, kTestTextColour, 20), 0)
      << "the line ends where its glyphs end";
}

TEST_F(SceneRendererTest, CanvasesDrawInSortingOrderWhateverOrderTheyCameIn) {
  scene_->addSource([](World&, SceneFrame& frame) {
    UiCanvasDraw top, bottom;
    top.sortingOrder = 5;
    top.rect({0, 0, 1280, 720}, {1, 0, 0});
    bottom.sortingOrder = -1;
    bottom.rect({0, 0, 1280, 720}, {0, 0, 1});
    // The red canvas with order 5 goes in first. Drawn in arrival order, the blue one would cover
    // it and the centre would be blue.
    frame.canvases.push_back(std::move(top));
    frame.canvases.push_back(std::move(bottom));
  });
  world_.step(1.0f / 60);
  EXPECT_TRUE(colourIs(capture().at(kTestWidth / 2, kTestHeight / 2), {1, 0, 0}, 2));
}

// One widget per row of the table, drawn over black, read at its centre.
struct WidgetCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*add)(UiCanvasDraw&);
  Color expected;
  int tolerance;
};

const WidgetCase kWidgets[] = {
    {"half-alpha rect blends over black",
     [](UiCanvasDraw& c) {
       c.rect({0, 0, 1280, 720}, {1, 1, 1}, 0.5f);
     },
     {0.5f, 0.5f, 0.5f},
     3},
    {"normal button shows its colour",
     [](UiCanvasDraw& c) {
       c.button({0, 0, 1280, 720}, "", {0, 0.8f, 0}, ButtonLook::Normal);
     },
     {0, 0.8f, 0},
     3},
    {"pressed button is darker",
     [](UiCanvasDraw& c) {
       // The same green as the normal button, at 0.7 of its strength: 0.8 x 0.7 = 0.56.
       c.button({0, 0, 1280, 720}, "", {0, 0.8f, 0}, ButtonLook::Pressed);
     },
     {0, 0.56f, 0},
     3},
    {"disabled button is grey and faded",
     [](UiCanvasDraw& c) {
       c.button({0, 0, 1280, 720}, "", {0, 0.9f, 0}, ButtonLook::Disabled);
     },
     {0.108f, 0.108f, 0.108f},
     3},
    {"disc leaves its corners empty",
     // The picture's centre sits just inside the corner of the disc's square.
     [](UiCanvasDraw& c) {
       // The square starts at (630, 350), and the disc's centre is (830, 550). The picture's
       // centre, (640, 360), is 190 away on both axes, about 269 in a straight line, which is
       // beyond the radius of 200.
       c.roundRect({630, 350, 400, 400}, {1, 1, 1}, 200);
     },
     {0, 0, 0},
     2},
    {"image filled to 0.4 leaves the centre empty",
     [](UiCanvasDraw& c) {
       // The fill ends at 0.4 x 1280 = 512, short of the centre at 640. At 0.6, in the next row,
       // it ends at 768 and covers it.
       c.image({0, 0, 1280, 720}, nullptr, {1, 1, 0}, 0.4f, FillSweep::FromLeft);
     },
     {0, 0, 0},
     2},
    {"image filled to 0.6 covers the centre",
     [](UiCanvasDraw& c) {
       c.image({0, 0, 1280, 720}, nullptr, {1, 1, 0}, 0.6f, FillSweep::FromLeft);
     },
     {1, 1, 0},
     2},
    {"slider at 0.7 has its fill past the middle",
     [](UiCanvasDraw& c) {
       c.slider({0, 300, 1280, 120}, 0.7f, {0.2f, 0.2f, 0.2f}, {0, 0, 1}, {1, 1, 1});
     },
     {0, 0, 1},
     2},
};

TEST_F(SceneRendererTest, WidgetLooks) {
  for (const WidgetCase& widget : kWidgets) {
    SCOPED_TRACE(widget.name);
    // A fresh frame for each widget keeps earlier canvases out, and the black clear colour makes
    // the blended results predictable.
    SceneFrame frame;
    frame.camera.clearColour = {0, 0, 0};
    UiCanvasDraw canvas;
    widget.add(canvas);
    frame.canvases.push_back(std::move(canvas));
    scene_->draw(frame);
    EXPECT_TRUE(
        colourIs(capture().at(kTestWidth / 2, kTestHeight / 2), widget.expected, widget.tolerance));
  }
}

TEST_F(SceneRendererTest, HeldWeaponDrawsOverTheWallItIsPushedIntoAndEffectsStart) {
  SceneFrame frame;
  frame.hasCamera = true;
  SceneDrawItem wall;
  wall.model = Mat4::trs({0, 0, 0.3f}, {}, {10, 10, 0.1f});
  wall.material.colour = {1, 0, 0};
  wall.material.unlit = true;
  frame.items.push_back(wall);
  SceneDrawItem gun;
  // The gun's centre at z 0.5 lies behind the wall's at 0.3, so an ordinary depth test between the
  // two would leave the middle red. Both are unlit, so their colours can be compared exactly as
  // set.
  gun.model = Mat4::trs({0, 0, 0.5f}, {}, {0.2f, 0.2f, 0.2f});
  gun.material.colour = {0, 1, 0};
  gun.material.unlit = true;
  frame.viewModel.push_back(gun);
  frame.newEffects.push_back({EffectKind::MuzzleFlash, {0.3f, 0.2f, 1}, {0, 0, 1}});
  scene_->draw(frame);
  EXPECT_TRUE(colourIs(capture().at(kTestWidth / 2, kTestHeight / 2), {0, 1, 0}, 2));
  // The corner is outside the small gun, which shows that the wall was drawn too.
  EXPECT_TRUE(colourIs(capture().at(10, 10), {1, 0, 0}, 2));
  EXPECT_GT(scene_->renderer()->stats().effectParticles, 0);
}

TEST(SceneRendererShadow, BlobFollowsFootprintAndFadesWithHeight) {
  const BlobShadow low = SceneRenderer::shadowUnder(Mat4::trs({3, 1, 4}, {}, {2, 2, 1}), 0);
  EXPECT_EQ(low.position, (Vec3{3, 0, 4}));
  // The blob keeps x and z but lies at y 0. The radius of 1.6 equals 0.8 times the footprint's
  // wider side, 2.
  EXPECT_FLOAT_EQ(low.radius, 1.6f);
  const BlobShadow high = SceneRenderer::shadowUnder(Mat4::trs({3, 9, 4}, {}, {2, 2, 1}), 0);
  EXPECT_LT(high.darkness, low.darkness);
}

}  // namespace

// The adapter from the world's components: a camera, a sun, meshes and a canvas, all made the
// way scene files make them, drawn through the SceneRenderer.
#include "platform/engine/render/DirectionalLight.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SceneCamera.h"
#include "platform/engine/render/WorldSceneSource.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/UiImage.h"

namespace {

TEST_F(SceneRendererTest, WorldComponentsDrawThroughTheSceneSource) {
  scene_->addSource(WorldSceneSource{});
  SceneObject& camera = world_.createObject("Camera");
  camera.addComponent<SceneCamera>()->isMain = true;
  camera.node().setLocalPosition({0, 2, -7});
  camera.node().setLocalRotation(Quat::euler(8, 0, 0));
  world_.createObject("Sun").addComponent<DirectionalLight>();
  SceneObject& ground = world_.createObject("Ground");
  ground.node().setLocalScale({200, 1, 200});
  auto* plane = ground.addComponent<MeshRenderer>();
  plane->shape = MeshShape::Plane;
  plane->colour = kTestSand;
  plane->castShadow = false;
  plane->pattern = TexturePattern::Sand;
  plane->secondColour = {0.9f, 0.8f, 0.6f};
  plane->patternScale = 6;
  plane->worldMapped = true;
  // A health bar: a green image half filled from the left, in the bottom-left corner.
  SceneObject& hud = world_.createObject("Hud");
  hud.addComponent<Canvas>();
  SceneObject& bar = world_.createObject("Bar", &hud);
  RectLayout* layout = bar.addComponent<RectLayout>();
  // With both anchors at one point, sizeDelta is the bar's full size. The pivot at {0, 0} puts its
  // bottom-left corner on that point.
  layout->anchorMin = layout->anchorMax = layout->pivot = {0, 0};
  layout->sizeDelta = {640, 100};
  UiImage* fill = bar.addComponent<UiImage>();
  fill->color = {0, 1, 0, 1};
  fill->setFillAmount(0.5f);
  world_.stepFrames(2, 1.0f / 60);
  const Image picture = capture();
  Screenshot::writePng(picture, buildFile("scene-components.png"));
  ASSERT_TRUE(scene_->lastFrame().hasCamera);
  // The ground is the only mesh, so it is the only item. This must hold before items.at(0) is read
  // below.
  ASSERT_EQ(scene_->lastFrame().items.size(), 1u);
  const Material& sand = scene_->lastFrame().items.at(0).material;
  EXPECT_EQ(sand.pattern, TexturePattern::Sand);
  EXPECT_EQ(sand.secondColour.g, 0.8f);
  EXPECT_EQ(sand.patternScale, 6);
  EXPECT_TRUE(sand.worldMapped);
  const Rgba8 sky = picture.at(kTestWidth / 2, 3);
  EXPECT_GT(int(sky.b), int(sky.r));
  EXPECT_GT(int(picture.at(kTestWidth - 5, kTestHeight / 2 + 40).r),
            int(picture.at(kTestWidth - 5, kTestHeight / 2 + 40).b))
      << "sand ground";
  // 640 x 100 reference pixels at a quarter scale: 160 x 25, half of it filled.
  EXPECT_TRUE(colourIs(picture.at(40, kTestHeight - 10), {0, 1, 0}, 3));
  // Column 120 is in the empty half, which runs from 80 to 160, while column 40 is in the filled
  // one. The wide tolerance of 60 rejects even a rough green here.
  EXPECT_FALSE(colourIs(picture.at(120, kTestHeight - 10), {0, 1, 0}, 60));
}

}  // namespace
