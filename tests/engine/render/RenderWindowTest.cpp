/*
 * Opens real windows through SDL and checks both the failure path and what can be drawn once a
 * context exists. The first test forces a driver name that cannot work, the second tries the
 * window's own settings and framebuffer, and the last two run the renderers on GL ES 3.0 into an
 * offscreen target. Tests that need a context skip when none can be made. Pixels are read back
 * only after the frame and any UI over it have ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/render/RenderTestSupport.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/UiRenderer.h"

using namespace outpost;
using namespace outpost::testing;

namespace {
// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // a change to the environment.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  // Empty when the variable was not set at all, so the destructor removes it; a variable set to an
  // empty string is put back as such.
  std::optional<std::string> old_;
};
}  // namespace

TEST(RenderWindow, WithoutAVideoDriverOpeningFailsWithAClearLogLine) {
  // SDL picks its driver when video starts, so with video already running the bad name below would
  // have no effect.
  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already running in this process";
  ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
  LogSinks::get().takeCaptured();
  EXPECT_EQ(openTestWindow(), nullptr);
  bool said = false;
  for (const LogLine& line : LogSinks::get().takeCaptured())
    said |= line.level == LogLevel::Error && line.text.find("video") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "a failed open leaves nothing running";
}

TEST(RenderWindow, OpensOffscreenWithTheAskedSizeAndTakesSettingChanges) {
  auto window = openTestWindow();
  if (!window) GTEST_SKIP() << "no GL 3.3 context can be created here (see the log)";
  EXPECT_EQ(window->drawableSize(), (PixelSize{kTestWidth, kTestHeight}));
  EXPECT_EQ(window->dialect(), GlslDialect::Core330);
  EXPECT_FALSE(window->context().description().empty());
  window->setVsync(true);
  window->setVsync(false);
  window->setTitle("Outpost Strike test");
  window->setFullscreen(true);
  window->setFullscreen(false);
  EXPECT_FALSE(window->fullscreen());
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Read before present(), since the back buffer's contents are undefined after a swap.
  EXPECT_TRUE(colourIs(Screenshot::capture(kTestWidth, kTestHeight).at(5, 5), {0, 1, 0}, 1))
      << "the window's own framebuffer can be read back before presenting";
  window->present();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Android runs on GL ES 3.0: the same shaders must build and draw there.
TEST(RenderWindow, TheRenderersWorkOnAnEs30ContextToo) {
  // The window is declared before everything that draws with it. Locals are destroyed in reverse
  // order, so the font, renderers and target go while the context still exists.
  auto window = openTestWindow(GlApi::Es30);
  if (!window) GTEST_SKIP() << "no GL ES 3.0 context can be created here (see the log)";
  ASSERT_EQ(window->dialect(), GlslDialect::Es300);
  auto target = RenderTarget::create(kTestWidth, kTestHeight);
  ASSERT_TRUE(target);
  target->bind();
  Renderer renderer(window->dialect());
  UiRenderer ui(window->dialect());
  auto font = Font::loadUiFont();
  if (font) ui.setFont(font);
  renderer.setViewport(kTestWidth, kTestHeight);
  ViewCamera camera;
  // The camera is level with the box's centre and looks along +z, so the box covers the middle
  // pixel tested below. The view model sits to the right and below, out of that pixel's way.
  camera.position = {0, 1.5f, -5};
  Lighting light;
  Material box;
  box.colour = {0.8f, 0.2f, 0.2f};
  box.unlit = true;
  renderer.addEffect(Effect{EffectKind::HitSpark, {2, 1, 0}, {0, 0, -1}, {1, 1, 1}, 0.3f, false});
  renderer.beginFrame(camera, light);
  renderer.drawMesh(Primitive::Plane, Mat4::trs({}, {}, {100, 1, 100}), Material{});
  renderer.drawMesh(Primitive::Box, Mat4::trs({0, 1.5f, 0}, {}, {1, 1, 1}), box);
  renderer.drawBlobShadow({{0, 0, 0}, 1, 0.5f, {0, 1, 0}});
  renderer.drawViewModel(Primitive::Cylinder,
                         Mat4::trs({0.3f, -0.3f, 0.6f}, {}, {0.05f, 0.2f, 0.05f}), box);
  renderer.endFrame();
  ui.begin(kTestWidth, kTestHeight);
  // Covers pixel (5, 5), which is checked below; the text starts at x = 30 and cannot touch it.
  ui.fillRect({0, 0, 20, 20}, {0, 0, 1});
  TextStyle style;
  style.colour = {1, 1, 0};
  ui.drawText("任务 Mission 1", {30, 0, 290, 30}, style);
  ui.end();
  // GL holds an error until it is read, so this one call answers for the drawing above.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  const Image image = Screenshot::capture(kTestWidth, kTestHeight);
  Screenshot::writePng(image, buildFile("render_test_es30.png"));
  EXPECT_TRUE(colourIs(image.at(kTestWidth / 2, kTestHeight / 2), box.colour, 2));
  EXPECT_TRUE(colourIs(image.at(5, 5), {0, 0, 1}, 1));
  RenderTarget::bindWindow();
}

// The shadow map starts each frame as a copy of the casters at rest: that copy has to work on
// GL ES 3.0 as well, where depth can only be copied by a blit.
TEST(RenderWindow, TheShadowMapsCopyOfCastersAtRestWorksOnEs30) {
  auto window = openTestWindow(GlApi::Es30);
  if (!window) GTEST_SKIP() << "no GL ES 3.0 context can be created here (see the log)";
  auto target = RenderTarget::create(kTestWidth, kTestHeight);
  ASSERT_TRUE(target);
  target->bind();
  Renderer renderer(window->dialect());
  renderer.setViewport(kTestWidth, kTestHeight);
  ViewCamera camera;
  camera.position = {0, 6, -9};
  camera.rotation = Quat::euler(30, 0, 0);
  camera.skyGradient = false;
  Lighting light;
  light.sunDirection = {-1, -1, 0.15f};
  light.fog = false;
  Material sand, concrete;
  sand.colour = {0.76f, 0.66f, 0.46f};
  concrete.colour = {0.6f, 0.6f, 0.6f};
  // The wall must stand still for kRestFrames frames to enter the copy; the extra frames then draw
  // from it. The swaying sphere forces that, as a scene wholly at rest would keep the finished map
  // instead.
  for (int frame = 0; frame < ShadowCasterCache::kRestFrames + 3; ++frame) {
    renderer.beginFrame(camera, light);
    renderer.drawMesh(Primitive::Plane, Mat4::trs({}, {}, {200, 1, 200}), sand);
    renderer.drawMesh(Primitive::Box, Mat4::trs({0, 1.5f, 0}, {}, {0.4f, 3, 6}), concrete, true);
    const float sway = frame % 2 ? 0.001f : 0;  // never quite still: the map is drawn each frame
    renderer.drawMesh(Primitive::Sphere, Mat4::trs({-4 + sway, 0.5f, -6}, {}, {1, 1, 1}), concrete,
                      true);
    renderer.endFrame();
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_EQ(renderer.stats().shadowCastersOnTop, 1) << "the wall is in the copy";
  const Image image = Screenshot::capture(kTestWidth, kTestHeight);
  // The light falls one metre for each metre it travels towards -x. Traced back from x = -2.2 it
  // meets the wall 2.2 m up, below its 3 m top, so that ground is shaded; from x = 2.2 the way to
  // the sun leads off from the wall.
  EXPECT_LT(brightness(pixelAt(image, project(camera, {-2.2f, 0, 0}))),
            brightness(pixelAt(image, project(camera, {2.2f, 0, 0}))) * 0.75f)
      << "the wall's shadow, from the copy";
  RenderTarget::bindWindow();
}
