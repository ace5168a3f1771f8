#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/RenderTestSupport.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TextLayout.h"
#include "platform/engine/render/UiRenderer.h"

using namespace outpost;
using namespace outpost::testing;

namespace {

// The scene is drawn with these colours and the pixel checks are worked out from them, so a
// changed value moves both sides. The text colour has no blue, which keeps it apart from the sky
// and the sand.
constexpr Color kSkyTop{0.20f, 0.45f, 0.85f};
constexpr Color kSkyBottom{0.75f, 0.85f, 0.95f};
constexpr Color kSand{0.76f, 0.66f, 0.46f};
constexpr Color kConcrete{0.60f, 0.60f, 0.60f};
constexpr Color kTextColour{1.0f, 0.9f, 0.0f};

ViewCamera sceneCamera() {
  ViewCamera camera;
  camera.position = {0, 2.0f, -7};
  camera.rotation = Quat::euler(8, 0, 0);  // a little down, towards the box
  camera.fov = 60;
  camera.skyTop = kSkyTop;
  camera.skyBottom = kSkyBottom;
  return camera;
}

// White light so a lit surface keeps the hue of its colour, and the sun comes from the left.
Lighting sceneLighting() {
  Lighting light;
  // This is the way the light travels: right, down and a little forward. A face is lit when its
  // normal points against it.
  light.sunDirection = {1, -1, 0.5f};
  light.sunColour = {1, 1, 1};
  light.sunIntensity = 0.7f;
  light.ambient = {0.35f, 0.35f, 0.35f};
  light.fogColour = kSkyBottom;
  // The box, about 7 m away, is clear of the fog. Distant ground fades into the sky's bottom
  // colour.
  light.fogStart = 60;
  light.fogEnd = 200;
  return light;
}

// The plane is 1 m wide before scaling, so this reaches 100 m each way from the origin. It has no
// thickness, so its y scale stays 1.
Mat4 groundModel() {
  return Mat4::trs({0, 0, 0}, {}, {200, 1, 200});
}
// Turned 45 degrees so the camera sees one face towards the sun and one away from it.
const Quat kBoxTurn = Quat::euler(0, 45, 0);
// A 2 m cube with its centre 1 m up, so it stands exactly on the ground at y = 0.
Mat4 boxModel() {
  return Mat4::trs({0, 1, 0}, kBoxTurn, {2, 2, 2});
}

class RendererTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // A skip or a failed ASSERT in the base SetUp returns only from that function. Without this
    // check the next line would call dialect() through a null window.
    if (IsSkipped() || HasFatalFailure()) return;
    renderer_ = std::make_unique<Renderer>(dialect());
    renderer_->setViewport(kTestWidth, kTestHeight);
  }
  void TearDown() override {
    // The renderer goes before the base TearDown, so the context is still there and a GL error
    // raised by its release is caught by the check in that function.
    renderer_.reset();
    OffscreenTest::TearDown();
  }
  // An empty flat world to put single things into.
  void beginPlain(const ViewCamera& camera, Color clear = {0, 0, 0}) {
    // Works on a copy, so the caller's camera keeps its own sky settings and can still be passed
    // to project(). With gradient and fog off, an unlit colour reaches the picture unchanged and
    // an empty pixel is exactly the clear colour.
    ViewCamera c = camera;
    c.skyGradient = false;
    c.clearColour = clear;
    Lighting light = sceneLighting();
    light.fog = false;
    renderer_->beginFrame(c, light);
  }
  std::unique_ptr<Renderer> renderer_;
};

Material colour(Color c, bool unlit = false) {
  Material m;
  m.colour = c;
  m.unlit = unlit;
  return m;
}

}  // namespace

TEST_F(RendererTest, TestSceneShowsSkyGroundALitBoxAndChineseAndEnglishText) {
  auto font = Font::loadUiFont();
  if (!font) GTEST_SKIP() << "no UI font; install fonts-wqy-microhei";
  UiRenderer ui(dialect());
  ui.setFont(font);

  const ViewCamera camera = sceneCamera();
  renderer_->beginFrame(camera, sceneLighting());
  renderer_->drawMesh(Primitive::Plane, groundModel(), colour(kSand));
  renderer_->drawMesh(Primitive::Box, boxModel(), colour(kConcrete));
  renderer_->endFrame();

  const std::string text = "任务 Mission 1";
  const PixelRect textBox{10, 8, 300, 30};
  TextStyle style;
  style.size = 22;
  style.colour = kTextColour;
  // The text is a separate pass after endFrame(), so it lies over the finished 3D picture.
  ui.begin(kTestWidth, kTestHeight);
  ui.drawText(text, textBox, style);
  ui.end();

  const Image image = capture();
  EXPECT_TRUE(Screenshot::writePng(image, buildFile("render_test_scene.png")));

  // Sky: the top row (well above the horizon, right of the text) lies between the gradient's
  // colours and is bluer than the ground.
  const Rgba8 sky = image.at(kTestWidth - 5, 2);
  // Either end of the gradient may be the larger one, hence min and max. For red the ends are 0.20
  // and 0.75, which become 51 and 191, so 49 to 193 passes with the slack of 2.
  for (auto [value, lo, hi] :
       {std::tuple{sky.r, kSkyTop.r, kSkyBottom.r}, std::tuple{sky.g, kSkyTop.g, kSkyBottom.g},
        std::tuple{sky.b, kSkyTop.b, kSkyBottom.b}}) {
    EXPECT_GE(int(value), channel(std::min(lo, hi)) - 2);
    EXPECT_LE(int(value), channel(std::max(lo, hi)) + 2);
  }
  EXPECT_GT(sky.b, sky.r);
  // Nearer the zenith is nearer the top colour.
  const Rgba8 horizonSky = pixelAt(image, project(camera, {60, 14, 150}));
  // Red rises from 0.20 at the top to 0.75 at the bottom, so more red means a paler sky.
  EXPECT_LT(sky.r, horizonSky.r) << "the gradient should pale towards the horizon";

  // Ground: the bottom row keeps the sand's hue under white light.
  const Rgba8 ground = image.at(20, kTestHeight - 2);
  EXPECT_GT(brightness(ground), 60);
  // White light scales the three channels alike, so the factor found from red must also explain
  // green and blue. A red of 155 gives k of about 0.8, so green should be near 135 and blue near
  // 94.
  const float k = float(ground.r) / (kSand.r * 255);
  EXPECT_TRUE(colourIs(ground, {kSand.r * k, kSand.g * k, kSand.b * k}, 6));

  // Box: the face turned to the sun is clearly brighter than the one turned away, and both are
  // grey (the concrete), not sky or sand.
  const Vec3 toLitFace = kBoxTurn * Vec3{0, 0, -1}, toShadedFace = kBoxTurn * Vec3{1, 0, 0};
  // The face centres are 1 m from the box's centre, and 0.999 stays just inside them. The 45
  // degree turn takes (0, 0, -1) to about (-0.71, 0, -0.71), which faces the sun. The other face
  // points to about (0.71, 0, -0.71), away from it, and gets ambient light only.
  const Rgba8 lit = pixelAt(image, project(camera, Vec3{0, 1, 0} + toLitFace * 0.999f));
  const Rgba8 shaded = pixelAt(image, project(camera, Vec3{0, 1, 0} + toShadedFace * 0.999f));
  EXPECT_GT(brightness(lit), brightness(shaded) + 40);
  for (Rgba8 p : {lit, shaded}) {
    EXPECT_NEAR(p.r, p.g, 3);
    EXPECT_NEAR(p.g, p.b, 3);
  }

  // Text: pixels of the text colour in the Chinese part and in the English part.
  const float chineseWidth = ui.measureText("任务", style.size).x;
  int chinese = 0, english = 0;
  for (int y = int(textBox.y); y < int(textBox.bottom()); ++y)
    for (int x = int(textBox.x); x < int(textBox.right()); ++x) {
      // The wide tolerance also counts glyph edges that are partly blended with the sky.
      if (!near(image.at(x, y), kTextColour, 40)) continue;
      (float(x) < textBox.x + chineseWidth ? chinese : english)++;
    }
  EXPECT_GT(chinese, 40);
  EXPECT_GT(english, 40);
  int outside = 0;
  // Starts 2 rows below the box to leave room for soft glyph edges.
  for (int y = int(textBox.bottom()) + 2; y < kTestHeight; ++y)
    for (int x = 0; x < kTestWidth; ++x) outside += near(image.at(x, y), kTextColour, 40);
  EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, BackFacesAreCulledSoACameraInsideABoxSeesOut) {
  ViewCamera camera;
  camera.position = {0, 1, 0};
  const Color clear{0.1f, 0.2f, 0.3f}, red{1, 0, 0};
  beginPlain(camera, clear);
  // The cube reaches 2 m each way from the camera, so the camera sees only the backs of its faces.
  // If they were drawn, the centre would be red.
  renderer_->drawMesh(Primitive::Box, Mat4::trs({0, 1, 0}, {}, {4, 4, 4}), colour(red, true));
  renderer_->endFrame();
  EXPECT_TRUE(colourIs(capture().at(kTestWidth / 2, kTestHeight / 2), clear, 2));

  // From here the front face is 4 m ahead, which shows that the cube itself does draw.
  camera.position = {0, 1, -6};
  beginPlain(camera, clear);
  renderer_->drawMesh(Primitive::Box, Mat4::trs({0, 1, 0}, {}, {4, 4, 4}), colour(red, true));
  renderer_->endFrame();
  EXPECT_TRUE(colourIs(capture().at(kTestWidth / 2, kTestHeight / 2), red, 2));
}

TEST_F(RendererTest, NearerSurfacesHideFartherOnesWhateverTheSubmissionOrder) {
  ViewCamera camera;
  // These locals hide the near() helper inside this test, so the checks go through colourIs.
  const Color near{0, 1, 0}, far{1, 0, 1};
  for (bool nearFirst : {true, false}) {
    beginPlain(camera);
    const Mat4 nearBox = Mat4::trs({0, 0, 4}, {}, {1, 1, 1});
    const Mat4 farBox = Mat4::trs({0, 0, 8}, {}, {3, 3, 3});
    if (nearFirst) renderer_->drawMesh(Primitive::Box, nearBox, colour(near, true));
    renderer_->drawMesh(Primitive::Box, farBox, colour(far, true));
    if (!nearFirst) renderer_->drawMesh(Primitive::Box, nearBox, colour(near, true));
    renderer_->endFrame();
    const Image image = capture();
    EXPECT_TRUE(colourIs(image.at(kTestWidth / 2, kTestHeight / 2), near, 2));
    // A point on the far box's front face. Seen from the origin, its line of sight is at x = 0.65
    // when it passes the near box's front at z = 3.5, outside that box's half width of 0.5, so the
    // far colour must show.
    EXPECT_TRUE(colourIs(pixelAt(image, project(camera, {1.2f, 0, 6.5f})), far, 2));
  }
}

TEST_F(RendererTest, ItemsOutsideTheViewAreCulledAndTheRestDrawnInFewCalls) {
  struct Case {
    bool grouped;
    int calls;
    const char* why;
  };
  for (const Case& c :
       {Case{true, 2, "one instanced call per shape"}, Case{false, 11, "one call per item seen"}}) {
    ViewCamera camera;
    renderer_->setGroupedDrawing(c.grouped);
    beginPlain(camera);
    for (int i = 0; i < 10; ++i) {
      renderer_->drawMesh(Primitive::Box, Mat4::trs({float(i) - 5, 0, 10}, {}, Vec3::one()),
                          colour({1, 1, 1}));
      renderer_->drawMesh(Primitive::Capsule, Mat4::trs({float(i) - 5, 0, -10}, {}, Vec3::one()),
                          colour({1, 1, 1}));
    }
    // Huge but behind: its bounding sphere, scaled with it, still reaches into view.
    renderer_->drawMesh(Primitive::Sphere, Mat4::trs({0, 0, -30}, {}, {80, 80, 80}),
                        colour({1, 1, 1}));
    renderer_->endFrame();
    const RenderStats& stats = renderer_->stats();
    EXPECT_EQ(stats.submitted, 21);
    EXPECT_EQ(stats.culled, 10);
    EXPECT_EQ(stats.drawn, 11);
    EXPECT_EQ(stats.drawCalls, c.calls) << c.why;
    EXPECT_EQ(stats.shadowDrawCalls, 0) << "nothing here casts a shadow";
  }
}

TEST_F(RendererTest, FogFadesDistantThingsIntoTheFogColour) {
  ViewCamera camera;
  camera.skyGradient = false;
  camera.clearColour = {0, 0, 0};
  // The far box stands at 150 m and must be hidden by fog, not cut off by the far plane, so the
  // clip distance is set well beyond it.
  camera.farClip = 400;
  Lighting light = sceneLighting();
  light.fogColour = {0.9f, 0.9f, 0.9f};
  light.fogStart = 20;
  light.fogEnd = 100;
  const Color red{0.8f, 0.1f, 0.1f};
  renderer_->beginFrame(camera, light);
  renderer_->drawMesh(Primitive::Box, Mat4::trs({-2, -1.5f, 5}, {}, Vec3::one()),
                      colour(red, true));
  renderer_->drawMesh(Primitive::Box, Mat4::trs({6, 0, 60}, {}, {8, 8, 8}), colour(red, true));
  renderer_->drawMesh(Primitive::Box, Mat4::trs({-20, 5, 150}, {}, {20, 20, 20}),
                      colour(red, true));
  renderer_->endFrame();
  const Image image = capture();
  // The three points lie on the front faces, at z = 4.5, 56 and 140. The first is before the fog
  // starts at 20, so red is unchanged. The last is past its end at 100, so only fog is left.
  EXPECT_TRUE(colourIs(pixelAt(image, project(camera, {-2, -1.5f, 4.5f})), red, 2));
  const Rgba8 middle = pixelAt(image, project(camera, {6, 0, 56}));
  // If fog grows evenly, z = 56 is (56 - 20) / 80 = 0.45 of the way. Green then goes from 0.1 to
  // about 0.46, or 117, well inside the limits.
  EXPECT_GT(middle.g, 80) << "half way into the fog";
  EXPECT_LT(middle.g, 200);
  EXPECT_TRUE(colourIs(pixelAt(image, project(camera, {-20, 5, 140})), light.fogColour, 2));
}

TEST_F(RendererTest, BlobShadowsDarkenTheGroundUnderThingsOnly) {
  const ViewCamera camera = sceneCamera();
  Lighting light = sceneLighting();
  renderer_->beginFrame(camera, light);
  // No box is drawn over the shadow, so nothing hides the ground at its centre and the darkening
  // comes from the blob alone.
  renderer_->drawMesh(Primitive::Plane, groundModel(), colour(kSand));
  BlobShadow shadow;
  shadow.position = {0, 0, 0};
  shadow.radius = 1.0f;
  shadow.darkness = 0.6f;
  renderer_->drawBlobShadow(shadow);
  renderer_->endFrame();
  EXPECT_EQ(renderer_->stats().blobShadows, 1);
  const Image image = capture();
  // The blob's radius is 1 m: the first point is its centre, the second is inside at 0.7 m and the
  // third is clear of it at 2.5 m.
  const Rgba8 under = pixelAt(image, project(camera, {0, 0, 0}));
  const Rgba8 rim = pixelAt(image, project(camera, {0.7f, 0, 0}));
  const Rgba8 beside = pixelAt(image, project(camera, {2.5f, 0, 0}));
  EXPECT_LT(brightness(under), brightness(beside) * 0.55f);
  EXPECT_GT(brightness(rim), brightness(under)) << "soft towards the edge";
  EXPECT_LT(brightness(rim), brightness(beside));
}

// A wall along z standing on sand, seen from the south and above; the sun low from one side.
struct WallInTheSun {
  ViewCamera camera;
  Lighting light;
  WallInTheSun(float sunFromX) {
    camera.position = {0, 6, -9};
    camera.rotation = Quat::euler(30, 0, 0);
    camera.skyGradient = false;
    light = sceneLighting();
    light.fog = false;
    light.sunDirection = {-sunFromX, -1, 0.15f};
  }
};

TEST_F(RendererTest, TheSunsShadowFallsBehindAWallAndNotInTheOpen) {
  const Mat4 wall = Mat4::trs({0, 1.5f, 0}, {}, {0.4f, 3, 6});
  // Sun from +x casts to -x, and the other way round.
  for (float sunFromX : {1.0f, -1.0f}) {
    SCOPED_TRACE(sunFromX);
    const WallInTheSun scene(sunFromX);
    const Vec3 behind{-2.2f * sunFromX, 0, 0}, open{2.2f * sunFromX, 0, 0};
    auto groundAt = [&](bool shadows) {
      Lighting light = scene.light;
      light.shadows = shadows;
      renderer_->beginFrame(scene.camera, light);
      renderer_->drawMesh(Primitive::Plane, groundModel(), colour(kSand));
      renderer_->drawMesh(Primitive::Box, wall, colour(kConcrete), true);
      renderer_->endFrame();
      const Image image = capture();
      return std::pair{brightness(pixelAt(image, project(scene.camera, behind))),
                       brightness(pixelAt(image, project(scene.camera, open)))};
    };
    const auto [shadowed, lit] = groundAt(true);
    Screenshot::writePng(capture(), buildFile("render_wall_shadow.png"));
    EXPECT_LT(shadowed, lit * 0.75f);
    EXPECT_GT(renderer_->stats().shadowCasters, 0);
    EXPECT_GE(renderer_->stats().shadowDrawCalls, 1);
    const auto [plainBehind, plainOpen] = groundAt(false);
    EXPECT_NEAR(plainBehind, plainOpen, 4) << "without shadows both are in the sun";
    EXPECT_NEAR(lit, plainOpen, 4) << "the shadow darkens nothing in the open";
  }
}

// The map is kept while nothing in it moves; a wall that moves, or a sun that turns, must take
// its shadow along at once, not leave it behind where the last map had it.
TEST_F(RendererTest, AKeptShadowMapFollowsACasterOrTheSunThatMoves) {
  const Vec3 behind{-2.2f, 0, 0}, open{2.2f, 0, 0};
  struct Step {
    const char* what;
    float wallZ, sunFromX;
    bool kept, shadowBehind, shadowInOpen;
  };
  const Step steps[] = {
      {"first frame draws the map", 0, 1, false, true, false},
      {"nothing moved", 0, 1, true, true, false},
      {"the wall went away down the street", 30, 1, false, false, false},
      {"the wall came back", 0, 1, false, true, false},
      {"the sun crossed to the other side", 0, -1, false, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const WallInTheSun scene(step.sunFromX);
    renderer_->beginFrame(scene.camera, scene.light);
    renderer_->drawMesh(Primitive::Plane, groundModel(), colour(kSand));
    renderer_->drawMesh(Primitive::Box, Mat4::trs({0, 1.5f, step.wallZ}, {}, {0.4f, 3, 6}),
                        colour(kConcrete), true);
    renderer_->endFrame();
    EXPECT_EQ(renderer_->stats().shadowMapKept, step.kept);
    EXPECT_EQ(renderer_->stats().shadowDrawCalls, step.kept ? 0 : 1);
    EXPECT_EQ(renderer_->stats().shadowCasters, 1);
    const Image image = capture();
    // Against the sand in full sun, which no wall here ever shades.
    const float sun = brightness(pixelAt(image, project(scene.camera, {0, 0, -4})));
    EXPECT_EQ(brightness(pixelAt(image, project(scene.camera, behind))) < sun * 0.75f,
              step.shadowBehind);
    EXPECT_EQ(brightness(pixelAt(image, project(scene.camera, open))) < sun * 0.75f,
              step.shadowInOpen);
  }
}

// Casters whose shadow cannot show are left out of the map; the wall's shadow must not go with
// them.
TEST_F(RendererTest, TheMapLeavesOutGroundRoadAndFarCastersButKeepsTheWall) {
  const WallInTheSun scene(1);  // light travelling towards -x
  renderer_->beginFrame(scene.camera, scene.light);
  renderer_->drawMesh(Primitive::Box, Mat4::trs({0, -0.5f, 0}, {}, {200, 1, 200}), colour(kSand),
                      true);
  renderer_->drawMesh(Primitive::Box, Mat4::trs({0, 1.5f, 0}, {}, {0.4f, 3, 6}), colour(kConcrete),
                      true);
  renderer_->drawMesh(Primitive::Box, Mat4::trs({0, 0.01f, 4}, {}, {40, 0.02f, 3}),
                      colour(kConcrete), true);
  // Up the light from the wall, in the map's reach, but 60 m off: its short shadow shows no more.
  renderer_->drawMesh(Primitive::Box, Mat4::trs({60, 1.5f, 10}, {}, {0.4f, 3, 6}),
                      colour(kConcrete), true);
  renderer_->endFrame();
  EXPECT_EQ(renderer_->stats().shadowCasters, 1);
  EXPECT_EQ(renderer_->stats().shadowCastersSkipped, 3);
  const Image image = capture();
  EXPECT_LT(brightness(pixelAt(image, project(scene.camera, {-2.2f, 0, 0}))),
            brightness(pixelAt(image, project(scene.camera, {2.2f, 0, 0}))) * 0.75f);
}

TEST_F(RendererTest, ThingsOutOfSightStillCastTheirShadowIntoIt) {
  WallInTheSun scene(0);
  scene.light.sunDirection = {0, -1, 2.4f};  // low from behind the camera
  // A tower well behind the camera's back: culled from the view, not from the shadow map.
  const Mat4 tower = Mat4::trs({0, 5, -26}, {}, {3, 10, 3});
  renderer_->beginFrame(scene.camera, scene.light);
  renderer_->drawMesh(Primitive::Plane, groundModel(), colour(kSand));
  renderer_->drawMesh(Primitive::Box, tower, colour(kConcrete), true);
  renderer_->endFrame();
  EXPECT_EQ(renderer_->stats().culled, 1);
  EXPECT_EQ(renderer_->stats().shadowCasters, 1);
  const Image image = capture();
  EXPECT_LT(brightness(pixelAt(image, project(scene.camera, {0, 0, -3}))),
            brightness(pixelAt(image, project(scene.camera, {5, 0, -3}))) * 0.75f);
}

// Walls at rest are kept in a copy of the map drawn once; a post that stood still long enough to
// be in that copy and then walks off must take its shadow along, while the wall keeps its own.
TEST_F(RendererTest, AMovingCastersShadowIsWhereItIsNowAndTheWallsStays) {
  const WallInTheSun scene(1);  // light travelling towards -x, a little towards +z
  const Mat4 wall = Mat4::trs({0, 1.5f, 0}, {}, {0.4f, 3, 6});
  // The post's shadow runs from its foot at x = 3 back to the wall.
  auto postAt = [](float z) { return Mat4::trs({3, 1.5f, z}, {}, {0.8f, 3, 0.8f}); };
  auto shadowOfPost = [](float z) { return Vec3{1.5f, 0, z + 0.25f}; };
  const float restZ = -2, endZ = 2;
  std::vector<float> path(ShadowCasterCache::kRestFrames + 2, restZ);
  for (float z = restZ + 0.5f; z <= endZ; z += 0.5f) path.push_back(z);
  for (std::size_t frame = 0; frame < path.size(); ++frame) {
    renderer_->beginFrame(scene.camera, scene.light);
    renderer_->drawMesh(Primitive::Plane, groundModel(), colour(kSand));
    renderer_->drawMesh(Primitive::Box, wall, colour(kConcrete), true);
    renderer_->drawMesh(Primitive::Box, postAt(path[frame]), colour(kConcrete), true);
    // A soldier off to the side who never stands quite still, so the map is drawn every frame.
    const float sway = frame % 2 ? 0.001f : 0;
    renderer_->drawMesh(Primitive::Sphere, Mat4::trs({-4 + sway, 0.5f, -6}, {}, {1, 1, 1}),
                        colour(kConcrete), true);
    renderer_->endFrame();
    const RenderStats& stats = renderer_->stats();
    EXPECT_FALSE(stats.shadowMapKept);
    EXPECT_EQ(stats.shadowCasters, 3);
    if (frame == ShadowCasterCache::kRestFrames + 2) {
      EXPECT_TRUE(stats.shadowStillRedrawn) << "the post left the copy";
    } else if (frame + 1 == path.size()) {
      EXPECT_FALSE(stats.shadowStillRedrawn) << "the wall stays in the copy as the post walks";
      EXPECT_EQ(stats.shadowCastersOnTop, 2) << "the post and the soldier";
      EXPECT_EQ(stats.shadowDrawCalls, 2);
    }
  }
  const Image image = capture();
  Screenshot::writePng(image, buildFile("render_moving_shadow.png"));
  const float sun = brightness(pixelAt(image, project(scene.camera, {0, 0, -4})));
  auto dark = [&](Vec3 p) {
    return brightness(pixelAt(image, project(scene.camera, p))) < sun * 0.75f;
  };
  EXPECT_TRUE(dark(shadowOfPost(endZ))) << "where the post is now";
  EXPECT_FALSE(dark(shadowOfPost(restZ))) << "no shadow left where it stood";
  EXPECT_FALSE(dark(shadowOfPost(0))) << "nor where it passed on the way";
  EXPECT_TRUE(dark({-2.2f, 0, 0})) << "the wall's shadow stays";
}

// Shadows show round the camera whichever way it looks, so turning does not move the map, and
// walking moves it only every few metres.
TEST_F(RendererTest, TurningTheCameraKeepsTheMapAndWalkingMovesItSeldom) {
  const WallInTheSun scene(1);
  const Mat4 wall = Mat4::trs({0, 1.5f, 0}, {}, {0.4f, 3, 6});
  auto frame = [&](const ViewCamera& camera) {
    renderer_->beginFrame(camera, scene.light);
    renderer_->drawMesh(Primitive::Plane, groundModel(), colour(kSand));
    renderer_->drawMesh(Primitive::Box, wall, colour(kConcrete), true);
    renderer_->endFrame();
    return renderer_->stats();
  };
  frame(scene.camera);
  for (float yaw : {-20.0f, 20.0f, 90.0f, 180.0f, 270.0f, 10.0f}) {
    SCOPED_TRACE(yaw);
    ViewCamera turned = scene.camera;
    turned.rotation = Quat::euler(30, yaw, 0);
    const RenderStats stats = frame(turned);
    EXPECT_TRUE(stats.shadowMapKept);
    EXPECT_EQ(stats.shadowDrawCalls, 0);
    if (yaw == 10.0f) {
      const Image image = capture();
      EXPECT_LT(brightness(pixelAt(image, project(turned, {-2.2f, 0, 0}))),
                brightness(pixelAt(image, project(turned, {2.2f, 0, 0}))) * 0.75f)
          << "the kept map still shades the right ground";
    }
  }
  int moved = 0;
  const int steps = 40;  // four metres, in ten centimetres a frame
  for (int step = 1; step <= steps; ++step) {
    ViewCamera walked = scene.camera;
    walked.position += Vec3{0.1f, 0, 0} * float(step);
    if (!frame(walked).shadowMapKept) ++moved;
  }
  EXPECT_LE(moved, 3) << "at most once along each of the map's three axes";
}

TEST_F(RendererTest, APatternLaysOutTheMaterialsColoursAndFollowsTheObject) {
  ViewCamera camera;
  camera.position = {0, 0, -3};
  Material bricks = colour({0.7f, 0.25f, 0.15f}, true);
  bricks.pattern = TexturePattern::Bricks;
  bricks.secondColour = {0.85f, 0.85f, 0.8f};  // mortar
  bricks.thirdColour = {0.4f, 0.15f, 0.1f};
  bricks.patternScale = 1;
  // Counts pixels near the brick red and near the mortar in a row across a wall facing us.
  auto look = [&](Vec3 at, bool world) {
    Material m = bricks;
    m.worldMapped = world;
    beginPlain(camera);
    renderer_->drawMesh(Primitive::Box, Mat4::trs(at, {}, {3, 2, 0.2f}), m);
    renderer_->endFrame();
    const Image image = capture();
    Screenshot::writePng(image, buildFile("render_bricks.png"));
    std::vector<Rgba8> row;
    for (int x = 40; x < kTestWidth - 40; ++x) row.push_back(image.at(x, kTestHeight / 2 - 10));
    return row;
  };
  const std::vector<Rgba8> here = look({0, 0, 0}, false);
  // Over the whole wall, since a joint seldom covers a whole pixel of one row.
  const Image wall = capture();
  int red = 0, mortar = 0;
  for (int y = 0; y < kTestHeight; ++y)
    for (int x = 0; x < kTestWidth; ++x) {
      const Rgba8 p = wall.at(x, y);
      red += p.r > p.g + 40;
      mortar += int(p.r) - int(p.g) < 50 && p.r > 150;
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(mortar, red / 50) << "mortar lines between them";
  // Moved a little sideways, a wall in its own space carries its bricks along: the picture
  // moves with it. In world space the bricks stay where they were while the wall slides.
  const float shift = 0.1f;
  auto sameAsShifted = [&](const std::vector<Rgba8>& moved) {
    const int pixels = int(std::lround(shift / (2 * 3 * std::tan(30 * kDegToRad)) * kTestHeight));
    int same = 0;
    for (std::size_t i = 0; i + std::size_t(pixels) < here.size(); ++i)
      same += here[i] == moved[i + std::size_t(pixels)];
    return same;
  };
  EXPECT_GT(sameAsShifted(look({shift, 0, 0}, false)), sameAsShifted(look({shift, 0, 0}, true)));
}

TEST_F(RendererTest, FacesLookingDownTakeTheGroundsLightAndUpTheSkys) {
  ViewCamera camera;
  camera.position = {0, 0, -4};
  Lighting light = sceneLighting();
  light.fog = false;
  light.sunIntensity = 0;
  light.ambient = {0.2f, 0.3f, 0.9f};
  light.groundAmbient = {0.9f, 0.6f, 0.2f};
  ViewCamera c = camera;
  c.skyGradient = false;
  renderer_->beginFrame(c, light);
  // A box turned so its top and bottom faces are both in view, one above the other.
  renderer_->drawMesh(Primitive::Box, Mat4::trs({0, 1.2f, 0}, Quat::euler(35, 0, 0), Vec3::one()),
                      colour({1, 1, 1}));
  renderer_->drawMesh(Primitive::Box, Mat4::trs({0, -1.2f, 0}, Quat::euler(-35, 0, 0), Vec3::one()),
                      colour({1, 1, 1}));
  renderer_->endFrame();
  const Image image = capture();
  const Rgba8 top = pixelAt(image, project(c, {0, 1.2f + 0.45f, -0.1f}));
  const Rgba8 bottom = pixelAt(image, project(c, {0, -1.2f - 0.45f, -0.1f}));
  EXPECT_GT(top.b, top.r + 60) << "an upward face under a blue sky";
  EXPECT_GT(bottom.r, bottom.b + 60) << "a downward face over warm sand";
}

TEST_F(RendererTest, TheSkyShowsTheSunAndCloudsAndMeetsTheFogAtTheHorizon) {
  ViewCamera camera;
  camera.position = {0, 1.7f, 0};
  camera.rotation = Quat::euler(-20, 0, 0);  // looking a little up
  camera.skyTop = {0.2f, 0.4f, 0.9f};
  camera.skyBottom = {0.6f, 0.75f, 0.95f};
  Lighting light = sceneLighting();
  light.fogColour = {0.9f, 0.8f, 0.6f};
  light.sunDirection = Quat::euler(-20, 0, 0) * Vec3{0, 0, -1};  // right behind the middle
  auto sky = [&](float cover) {
    camera.cloudCover = cover;
    renderer_->beginFrame(camera, light);
    renderer_->endFrame();
    return capture();
  };
  const Image clear = sky(0);
  const Rgba8 sun = clear.at(kTestWidth / 2, kTestHeight / 2);
  const Rgba8 away = clear.at(10, kTestHeight / 2);
  EXPECT_GT(brightness(sun), 240) << "the sun's disc";
  EXPECT_LT(brightness(away), 220);
  // The horizon band: well below the middle, the fog's warm colour, not the sky's blue.
  const Rgba8 horizon = pixelAt(clear, project(camera, {30, 1.7f, 200}));
  EXPECT_TRUE(colourIs(horizon, light.fogColour, 12));
  // Clouds whiten part of the blue above.
  const Image cloudy = sky(0.7f);
  Screenshot::writePng(cloudy, buildFile("render_sky.png"));
  Screenshot::writePng(clear, buildFile("render_sky_clear.png"));
  int whiter = 0, looked = 0;
  for (int y = 0; y < kTestHeight / 3; y += 2)
    for (int x = 0; x < kTestWidth; x += 2, ++looked)
      whiter += cloudy.at(x, y).r > clear.at(x, y).r + 40;
  EXPECT_GT(whiter, looked / 20);
  EXPECT_LT(whiter, looked * 3 / 4) << "not the whole sky";
}

TEST_F(RendererTest, TheViewModelDrawsOverWallsItWouldOtherwiseSinkInto) {
  ViewCamera camera;
  const Color wall{0.3f, 0.3f, 0.9f}, gun{0.1f, 0.9f, 0.1f};
  beginPlain(camera);
  // A wall 0.3 m ahead; the gun reaches 0.6 m ahead, so without its own depth it would vanish.
  renderer_->drawMesh(Primitive::Box, Mat4::trs({0, 0, 0.35f}, {}, {4, 4, 0.1f}),
                      colour(wall, true));
  // The gun spans 0.30 to 0.60 m ahead while the wall fills 0.30 to 0.40 m, so by plain depth the
  // wall would win or tie everywhere.
  renderer_->drawViewModel(Primitive::Box, Mat4::trs({0, 0, 0.45f}, {}, {0.05f, 0.05f, 0.3f}),
                           colour(gun, true));
  renderer_->endFrame();
  const Image image = capture();
  EXPECT_TRUE(colourIs(image.at(kTestWidth / 2, kTestHeight / 2), gun, 2));
  // The corner stays wall-coloured, so drawing the gun did not wipe the world behind it.
  EXPECT_TRUE(colourIs(image.at(10, 10), wall, 2));
}

TEST_F(RendererTest, TheViewModelFollowsTheCameraAndUsesItsOwnFieldOfView) {
  ViewCamera camera;
  // The camera is moved and turned on purpose. If the model's (0, 0, 1) were taken as a world
  // position, the gun would be far outside this view.
  camera.position = {50, 3, 20};
  camera.rotation = Quat::euler(0, -90, 0);
  camera.fov = 90;
  const Color gun{0.9f, 0.5f, 0.1f};
  auto gunWidthAt = [&](float viewModelFov) {
    // Only the view model's angle changes between calls; the world's stays at 90. Width on screen
    // goes with 1 / tan(fov / 2), so 40 degrees should look about 2.7 times as wide as 90.
    camera.viewModelFov = viewModelFov;
    beginPlain(camera);
    renderer_->drawViewModel(Primitive::Box, Mat4::trs({0, 0, 1}, {}, {0.2f, 0.2f, 0.2f}),
                             colour(gun, true));
    renderer_->endFrame();
    const Image image = capture();
    int width = 0;
    for (int x = 0; x < kTestWidth; ++x) width += near(image.at(x, kTestHeight / 2), gun, 2);
    return width;
  };
  const int wide = gunWidthAt(90), narrow = gunWidthAt(40);
  EXPECT_GT(wide, 5) << "the gun is in the middle of the view wherever the camera is";
  EXPECT_GT(narrow, wide * 2) << "a narrower lens shows it bigger";
}

TEST_F(RendererTest, SurfacesAreFacetedUnlessAskedToBeSmooth) {
  ViewCamera camera;
  camera.position = {0, 0, -3};
  // Changes of colour along a row across a lit sphere: a few steps between facets when flat,
  // a change nearly every pixel when smooth.
  auto steps = [&](bool smooth) {
    beginPlain(camera);
    Material m = colour({0.9f, 0.9f, 0.9f});
    m.smoothShading = smooth;
    renderer_->drawMesh(Primitive::Sphere, Mat4::trs({}, {}, {2, 2, 2}), m);
    renderer_->endFrame();
    const Image image = capture();
    int changes = 0;
    // Compares 100 neighbouring pairs in one row, 20 pixels above the middle. Small changes can
    // round to the same 8-bit colour, so the smooth case asks for more than 40 and not for nearly
    // 100.
    for (int x = kTestWidth / 2 - 50; x < kTestWidth / 2 + 50; ++x)
      changes += image.at(x, kTestHeight / 2 - 20) != image.at(x + 1, kTestHeight / 2 - 20);
    return changes;
  };
  const int faceted = steps(false), smooth = steps(true);
  EXPECT_GE(faceted, 2);
  EXPECT_LE(faceted, 16);
  EXPECT_GT(smooth, 40);
}

TEST_F(RendererTest, TranslucentSurfacesBlendOverWhatIsBehindThem) {
  ViewCamera camera;
  beginPlain(camera, {1, 0, 0});
  renderer_->drawMesh(Primitive::Quad, Mat4::trs({0, 0, 3}, {}, {10, 10, 1}),
                      colour({0, 0, 1, 0.5f}, true));
  renderer_->endFrame();
  // Half of the blue quad plus half of the red background.
  EXPECT_TRUE(colourIs(capture().at(kTestWidth / 2, kTestHeight / 2), {0.5f, 0, 0.5f}, 3));
}

TEST_F(RendererTest, TexturedMaterialsShowTheirTextureTintedAndTiled) {
  Image checker(2, 2, {255, 255, 255, 255});
  checker.set(1, 0, {0, 0, 0, 255});
  checker.set(0, 1, {0, 0, 0, 255});
  TextureOptions options;
  // Without filtering each texel keeps a hard edge, so pixels are either the full tint or black
  // and can be matched closely.
  options.smooth = false;
  options.repeat = true;
  auto texture = Texture::fromImage(checker, options);
  ASSERT_TRUE(texture);
  ViewCamera camera;
  beginPlain(camera);
  Material m = colour({1, 0.5f, 0}, true);
  // The material holds a bare pointer, so the texture has to outlive the drawing of the frame.
  m.texture = texture.get();
  m.uvScale = {2, 2};  // 4x4 squares across the quad
  renderer_->drawMesh(Primitive::Quad, Mat4::trs({0, 0, 2}, {}, {2, 2, 1}), m);
  renderer_->endFrame();
  const Image image = capture();
  int tinted = 0, black = 0;
  // The row is 5 pixels off the middle because two rows of squares meet at the quad's centre.
  // White texels times the tint give the tint; black ones stay black.
  for (int x = kTestWidth / 2 - 60; x < kTestWidth / 2 + 60; ++x) {
    tinted += near(image.at(x, kTestHeight / 2 - 5), {1, 0.5f, 0}, 3);
    black += near(image.at(x, kTestHeight / 2 - 5), {0, 0, 0}, 3);
  }
  EXPECT_GT(tinted, 20);
  EXPECT_GT(black, 20);
}

TEST_F(RendererTest, MuzzleFlashesGlowAdditivelyAndAreGoneAfterTheirLife) {
  ViewCamera camera;
  const Color background{0.2f, 0.2f, 0.2f};
  Effect flash;
  flash.kind = EffectKind::MuzzleFlash;
  flash.position = {0, 0, 2};
  flash.size = 0.6f;
  flash.onViewModel = true;
  renderer_->addEffect(flash);
  // The flash was added before the frame began and is still drawn, as effects do not belong to a
  // single frame.
  beginPlain(camera, background);
  renderer_->endFrame();
  EXPECT_GT(renderer_->stats().effectParticles, 0);
  const Rgba8 lit = capture().at(kTestWidth / 2, kTestHeight / 2);
  // Adding light to the background's 51 must give more than 151.
  EXPECT_GT(lit.r, channel(background.r) + 100);
  EXPECT_GE(lit.r, lit.b) << "warm";

  // Half a second outlasts the flash. Its particles must be gone and the pixel back to the
  // background.
  renderer_->advanceEffects(0.5f);
  beginPlain(camera, background);
  renderer_->endFrame();
  EXPECT_EQ(renderer_->stats().effectParticles, 0);
  EXPECT_TRUE(colourIs(capture().at(kTestWidth / 2, kTestHeight / 2), background, 1));
}

TEST_F(RendererTest, HitSparksAreHiddenBehindWallsButShowInTheOpen) {
  ViewCamera camera;
  const Color background{0, 0, 0};
  auto sparkLight = [&](bool wall) {
    Effect sparks;
    sparks.kind = EffectKind::HitSpark;
    sparks.position = {0, 0, 6};
    sparks.direction = {0, 0, -1};
    sparks.size = 1.0f;
    renderer_->addEffect(sparks);
    // A small step lets the sparks begin to move before they are drawn.
    renderer_->advanceEffects(0.01f);
    beginPlain(camera, background);
    // The wall has the background's black, so it adds nothing to the sum and whatever light is
    // counted comes from sparks.
    if (wall)
      renderer_->drawMesh(Primitive::Box, Mat4::trs({0, 0, 3}, {}, {10, 10, 0.2f}),
                          colour(background, true));
    renderer_->endFrame();
    // Ends these sparks so that they cannot add light to the next call. The picture is already
    // drawn, so capturing it afterwards is fine.
    renderer_->advanceEffects(5);
    const Image image = capture();
    float total = 0;
    for (int y = 0; y < kTestHeight; y += 2)
      for (int x = 0; x < kTestWidth; x += 2) total += brightness(image.at(x, y));
    return total;
  };
  EXPECT_GT(sparkLight(false), 500);
  EXPECT_EQ(sparkLight(true), 0);
}

TEST_F(RendererTest, DrawsNothingAndKeepsCalmWhenMisused) {
  ViewCamera camera;
  camera.fov = 0;  // from a bad scene file
  camera.nearClip = -1;
  camera.farClip = -5;
  renderer_->drawMesh(Primitive::Box, Mat4{}, colour({1, 1, 1}));  // before any frame
  renderer_->endFrame();
  beginPlain(camera);
  // A scale of zero leaves a box without size, and the shadow after it has a negative radius and a
  // zero direction.
  renderer_->drawMesh(Primitive::Box, Mat4::trs({0, 0, 3}, {}, Vec3::zero()), colour({1, 1, 1}));
  renderer_->drawBlobShadow(BlobShadow{{0, 0, 3}, -1, 0.5f, {0, 0, 0}});
  renderer_->endFrame();
  renderer_->setViewport(0, 0);  // minimised window
  beginPlain(sceneCamera());
  renderer_->drawMesh(Primitive::Box, boxModel(), colour({1, 1, 1}));
  renderer_->endFrame();
  // The statistics are read once, after the frame with the 0 x 0 viewport, where even a valid box
  // must cause no draw call. TearDown then checks that the bad input left no GL error.
  EXPECT_EQ(renderer_->stats().drawCalls, 0);
}

TEST_F(RendererTest, AScreenshotWrittenToPngReadsBackTheSame) {
  const ViewCamera camera = sceneCamera();
  renderer_->beginFrame(camera, sceneLighting());
  renderer_->drawMesh(Primitive::Plane, groundModel(), colour(kSand));
  renderer_->drawMesh(Primitive::Cylinder, boxModel(), colour(kConcrete));
  renderer_->endFrame();
  const Image image = capture();
  const std::string path = buildFile("render_screenshot_roundtrip.png");
  ASSERT_TRUE(Screenshot::writePng(image, path));
  const auto back = Image::load(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), kTestWidth);
  EXPECT_EQ(back->height(), kTestHeight);
  // PNG is lossless, so the bytes must match exactly, not just closely.
  EXPECT_EQ(back->bytes(), image.bytes());
  // Top row first: the sky is up, the ground down.
  EXPECT_GT(back->at(5, 2).b, back->at(5, kTestHeight - 3).b);
}
