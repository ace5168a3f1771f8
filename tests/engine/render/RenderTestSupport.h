// Shared set-up for tests that draw: an offscreen GL context, a small framebuffer, pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/render/RenderTarget.h"
#include "platform/engine/render/RenderWindow.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/engine/render/ViewCamera.h"

namespace outpost::testing {

inline constexpr int kTestWidth = 320;
inline constexpr int kTestHeight = 180;

// No display here or in CI: SDL's offscreen driver makes the context through EGL. An explicit
// SDL_VIDEODRIVER from the developer still wins.
inline std::unique_ptr<RenderWindow> openTestWindow(GlApi api = GlApi::Core33) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSettings settings;
  settings.width = kTestWidth;
  settings.height = kTestHeight;
  settings.hidden = true;
  settings.resizable = false;
  settings.vsync = false;
  settings.api = api;
  return RenderWindow::open(settings);
}

// One window per suite; each test draws into a fresh offscreen framebuffer of the test size.
class OffscreenTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { window_ = openTestWindow(); }
  static void TearDownTestSuite() { window_.reset(); }

 protected:
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL 3.3 context can be created here (see the log)";
    target_ = RenderTarget::create(kTestWidth, kTestHeight);
    ASSERT_TRUE(target_);
    target_->bind();
  }
  void TearDown() override {
    if (window_) {
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
      RenderTarget::bindWindow();
    }
    target_.reset();
  }
  GlslDialect dialect() const { return window_->dialect(); }
  Image capture() const { return Screenshot::capture(kTestWidth, kTestHeight); }

  static inline std::unique_ptr<RenderWindow> window_;
  std::unique_ptr<RenderTarget> target_;
};

inline int channel(float c) {
  return int(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

inline bool near(Rgba8 p, Color c, int tolerance) {
  return std::abs(int(p.r) - channel(c.r)) <= tolerance &&
         std::abs(int(p.g) - channel(c.g)) <= tolerance &&
         std::abs(int(p.b) - channel(c.b)) <= tolerance;
}

inline float brightness(Rgba8 p) {
  return (float(p.r) + float(p.g) + float(p.b)) / 3.0f;
}

inline ::testing::AssertionResult colourIs(Rgba8 p, Color c, int tolerance) {
  if (near(p, c, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ") is not ("
         << channel(c.r) << ", " << channel(c.g) << ", " << channel(c.b) << ") within "
         << tolerance;
}

// Where a world point lands in the test picture, top-left origin.
inline Vec2 project(const ViewCamera& camera, Vec3 world) {
  const Mat4 vp = camera.projection(float(kTestWidth) / float(kTestHeight)) * camera.viewMatrix();
  const Vec3 ndc = vp.transformPoint(world);
  return {(ndc.x * 0.5f + 0.5f) * kTestWidth, (0.5f - ndc.y * 0.5f) * kTestHeight};
}

inline Rgba8 pixelAt(const Image& image, Vec2 where) {
  return image.at(std::clamp(int(where.x), 0, image.width() - 1),
                  std::clamp(int(where.y), 0, image.height() - 1));
}

// Pictures go beside the test binary, in the build folder, for a human to look at.
inline std::string buildFile(const std::string& name) {
  return (std::filesystem::path(OUTPOST_BINARY).parent_path() / name).string();
}

}  // namespace outpost::testing
