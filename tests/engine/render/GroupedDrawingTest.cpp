// The renderer draws items of one mesh, texture and lighting together in one instanced call.
// That must change nothing the player sees: the mission's own frame, drawn grouped and then one
// item per call from the same world state, gives the same picture, and grouping is what keeps
// the frame within the draw calls a phone can afford.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameRenderer.h"
#include "app/GameSession.h"
#include "engine/render/RenderTestSupport.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/SceneRenderer.h"
#include "platform/kit/LookController.h"
#include "support/ScopedEnvironment.h"

namespace outpost::testing {
namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr int kMissionDrawCallBudget = 150;  // what a phone can draw at our frame rate
constexpr int kChannelTolerance = 8;         // of 255: rounding, not a different surface
constexpr double kDifferingShare = 0.005;    // coplanar faces may settle their ties either way

struct PictureDifference {
  int differing = 0;  // pixels with a channel further apart than the tolerance
  int worst = 0;      // largest difference of any channel
  int worstX = 0, worstY = 0;
};

PictureDifference compare(const Image& a, const Image& b) {
  PictureDifference d;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgba8 p = a.at(x, y), q = b.at(x, y);
      const int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      if (most > kChannelTolerance) ++d.differing;
      if (most > d.worst) d = {d.differing, most, x, y};
    }
  return d;
}

// The render log's own words for why no context could be made.
std::string noGlReason() {
  std::string reason;
  for (const LogLine& line : LogSinks::get().takeCaptured())
    if (line.level == LogLevel::Error && line.text.rfind("render:", 0) == 0)
      reason += (reason.empty() ? "" : " ") + line.text;
  return reason.empty() ? "no GL context can be made here" : reason;
}

// The mission's start fills the log with lines of its own; the test's failures are what count.
struct QuietLog {
  QuietLog() {
    LogSinks::get().setEcho(false);
    LogSinks::get().takeCaptured();
  }
  ~QuietLog() { LogSinks::get().setEcho(true); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

struct DrawnFrame {
  Image picture;
  RenderStats stats;
};

TEST(GroupedDrawing, TheMissionFrameLooksTheSameDrawnOneItemPerCallAndCostsFarFewerCalls) {
  ScopedEnvironment env;
  env.set("XDG_DATA_HOME", ::testing::TempDir());
  QuietLog quiet;
  auto window = openTestWindow();
  if (!window) GTEST_SKIP() << noGlReason();
  auto target = RenderTarget::create(kWidth, kHeight);
  ASSERT_TRUE(target);
  target->bind();

  AppOptions options;
  options.fresh = true;
  options.headless = true;
  options.language = "English";
  GameSession session(options);
  World& world = session.world();
  world.prefs().writeInt("SelectedLevel", 0);
  world.prefs().writeInt("Gun2", 1);
  world.prefs().writeInt("SelectedGun", 2);  // the rifle in hand: a view model in the frame
  SceneRenderer& renderer = GameRenderer::install(world, false);
  renderer.attachGraphics(window->dialect());
  renderer.setViewport(kWidth, kHeight);

  // The player's start after the briefing, turned towards the gate and its sentries.
  world.loadSceneNow(1);
  const float dt = session.fixedDelta();
  world.stepFrames(int(4.5f / dt), dt);
  SceneObject* pivot = world.find("PlayerRig/ViewPivot");
  ASSERT_NE(pivot, nullptr);
  auto* look = pivot->getComponent<LookController>();
  ASSERT_NE(look, nullptr);
  look->yaw = 15;
  look->pitch = 2;
  world.stepFrames(2, dt);
  renderer.render(world);
  ASSERT_NE(renderer.renderer(), nullptr);

  // Drawn twice from one frame: the effects and the clouds only move when the game advances,
  // and the frame's new effects already joined the live ones when it was first drawn.
  SceneFrame frame = renderer.lastFrame();
  frame.newEffects.clear();
  ASSERT_TRUE(frame.hasCamera);
  auto draw = [&](bool grouped) {
    renderer.renderer()->setGroupedDrawing(grouped);
    renderer.draw(frame);
    glFinish();
    return DrawnFrame{Screenshot::capture(kWidth, kHeight), renderer.renderer()->stats()};
  };
  const DrawnFrame grouped = draw(true);
  const DrawnFrame oneByOne = draw(false);
  renderer.renderer()->setGroupedDrawing(true);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  EXPECT_GT(grouped.stats.drawn, 50) << "the base should be in view";
  EXPECT_EQ(grouped.stats.drawn, oneByOne.stats.drawn);
  EXPECT_EQ(grouped.stats.shadowCasters, oneByOne.stats.shadowCasters);
  EXPECT_EQ(grouped.stats.effectParticles, oneByOne.stats.effectParticles);

  const PictureDifference d = compare(grouped.picture, oneByOne.picture);
  const int allowed = int(kDifferingShare * kWidth * kHeight);
  std::ostringstream why;
  why << d.differing << " of " << kWidth * kHeight << " pixels differ by more than "
      << kChannelTolerance << "/255 (at most " << allowed << " may); the worst by " << d.worst
      << "/255 at (" << d.worstX << ", " << d.worstY << "): grouped "
      << int(grouped.picture.at(d.worstX, d.worstY).r) << ","
      << int(grouped.picture.at(d.worstX, d.worstY).g) << ","
      << int(grouped.picture.at(d.worstX, d.worstY).b) << " against one by one "
      << int(oneByOne.picture.at(d.worstX, d.worstY).r) << ","
      << int(oneByOne.picture.at(d.worstX, d.worstY).g) << ","
      << int(oneByOne.picture.at(d.worstX, d.worstY).b);
  if (d.differing > allowed) {
    const std::string folder = ::testing::TempDir();
    Screenshot::writePng(grouped.picture, folder + "mission-frame-grouped.png");
    Screenshot::writePng(oneByOne.picture, folder + "mission-frame-one-by-one.png");
    why << "; both pictures are in " << folder << " as mission-frame-grouped.png and "
        << "mission-frame-one-by-one.png";
  }
  EXPECT_LE(d.differing, allowed) << why.str();
  ::testing::Test::RecordProperty("difference", why.str());
  ::testing::Test::RecordProperty("groupedCalls", grouped.stats.drawCalls);
  ::testing::Test::RecordProperty("oneByOneCalls", oneByOne.stats.drawCalls);
  ::testing::Test::RecordProperty("shadowMapCalls", grouped.stats.shadowDrawCalls);
  ::testing::Test::RecordProperty("itemsDrawn", grouped.stats.drawn);

  EXPECT_LE(grouped.stats.drawCalls * 2, oneByOne.stats.drawCalls)
      << "grouped " << grouped.stats.drawCalls << " calls, one by one " << oneByOne.stats.drawCalls;
  EXPECT_LE(grouped.stats.drawCalls, kMissionDrawCallBudget)
      << "the mission frame took " << grouped.stats.drawCalls << " draw calls ("
      << grouped.stats.shadowDrawCalls << " of them the shadow map's)";

  renderer.releaseGraphics();
  RenderTarget::bindWindow();
  target.reset();
}

}  // namespace
}  // namespace outpost::testing
