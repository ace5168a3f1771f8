/*
 * Drives the simulated banner and interstitial overlay in a headless world and checks where its
 * objects land on screen, when they come and go, and which object holds them. Tests set a screen
 * size, create an overlay component through the fixture, call its show, hide or close paths, then
 * compare pixel rectangles. Handles on the overlay empty as soon as something is removed, but the
 * scene tree is counted only after a further frame. The last test goes through the SDK bridge and
 * simulated host instead of calling the overlay directly.
 */
#include "sdk/GameSdkTestUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/host/SimulatedHostSystem.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

using Align = GameSdkBridge::BannerAlignType;

// A screen rectangle as the player sees it: pixels from the top-left corner.
struct Box {
  float x, y, w, h;
  // Equality is exact, with no tolerance, so expected boxes must hold the precise pixel values the
  // layout produces.
  friend bool operator==(const Box&, const Box&) = default;
};
// Lets a failed EXPECT_EQ print both rectangles readably; it has to share Box's namespace for the
// test framework to find it.
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "{" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << "}";
}

// Scenes with nothing in them, for loads that only matter for what survives them.
class EmptyScenes : public SceneSource {
 public:
  // build ignores this value, so any non-null pointer will do.
  std::shared_ptr<const void> prepare(int) override { return std::make_shared<int>(0); }
  void build(const std::shared_ptr<const void>&, World&, Scene&) override {}
};

class SdkTestOverlay : public testing::EngineFixture {
 protected:
  // The size is set before the component exists, so anything it reads on creation already sees
  // this screen. Each call adds another overlay object, so a test that loops over sizes destroys
  // the previous one first.
  GameSdkTestUI& overlayOn(int width, int height) {
    world.services().screenWidth = width;
    world.services().screenHeight = height;
    return *world.createObject("SdkTestUI").addComponent<GameSdkTestUI>();
  }
  static Box onScreen(SceneObject& object) {
    LayoutRect r = object.getComponent<RectLayout>()->screenRect();
    return {r.x, r.y, r.width, r.height};
  }
  // Searches the persistent scene as well as the active one, because the overlay canvas lives in
  // the former.
  int objectsNamed(const std::string& name) {
    int n = 0;
    std::vector<SceneObject*> stack;
    for (Scene* s : {&world.persistentScene(), &world.activeScene()})
      for (const auto& root : s->roots()) stack.push_back(root.get());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      // An object already marked for destruction is not counted, though its children are still
      // visited and count unless they are marked too.
      if (o->name() == name && !o->isDestroying()) ++n;
      for (const auto& c : o->children()) stack.push_back(c.get());
    }
    return n;
  }
};

// Width is always the full screen and only the top or bottom part of the alignment matters. At
// 1920x1080 the height is 50, or 32 when full, giving a bottom edge start of 1080 - 50 = 1030 or
// 1080 - 32 = 1048. The 1024x768 and 768x1024 cases expect 90, and 1080x1920 expects 50 even when
// full.
TEST_F(SdkTestOverlay, TheBannerSpansTheScreenAtItsAlignedEdge) {
  struct Case {
    const char* name;
    int width, height;
    bool full;
    Align align;
    Box expected;
  };
  const std::vector<Case> cases = {
      {"1920x1080 bottom", 1920, 1080, false, Align::bannerAlignBottomMiddle, {0, 1030, 1920, 50}},
      {"1920x1080 full", 1920, 1080, true, Align::bannerAlignBottomMiddle, {0, 1048, 1920, 32}},
      {"1920x1080 top-left", 1920, 1080, false, Align::bannerAlignTopLeft, {0, 0, 1920, 50}},
      {"1920x1080 bottom-right",
       1920,
       1080,
       false,
       Align::bannerAlignBottomRight,
       {0, 1030, 1920, 50}},
      {"1920x1080 top-right full", 1920, 1080, true, Align::bannerAlignTopRight, {0, 0, 1920, 32}},
      {"1024x768 tablet", 1024, 768, false, Align::bannerAlignBottomMiddle, {0, 678, 1024, 90}},
      {"1024x768 tablet full", 1024, 768, true, Align::bannerAlignTopMiddle, {0, 0, 1024, 90}},
      {"portrait", 1080, 1920, false, Align::bannerAlignBottomLeft, {0, 1870, 1080, 50}},
      {"portrait full", 1080, 1920, true, Align::bannerAlignTopMiddle, {0, 0, 1080, 50}},
      {"portrait tablet", 768, 1024, true, Align::bannerAlignBottomMiddle, {0, 934, 768, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSdkTestUI& overlay = overlayOn(c.width, c.height);
    // Fields are written directly while no banner is up, so this covers placement at show time;
    // the setters are exercised on a visible banner in the next test.
    overlay.banner_is_full = c.full;
    overlay.ads_test_banner_alignType = c.align;
    overlay.testShowBanner();
    ASSERT_TRUE(overlay.ads_test_banner);
    EXPECT_EQ(onScreen(*overlay.ads_test_banner), c.expected);
    overlay.testHideBanner();
    overlay.object().destroy();
    frames(1);
  }
}

TEST_F(SdkTestOverlay, ChangingAlignmentOrFullWidthMovesAShownBanner) {
  GameSdkTestUI& overlay = overlayOn(1920, 1080);
  overlay.testShowBanner();
  overlay.setBannerAlignType(Align::bannerAlignTopLeft);
  EXPECT_EQ(onScreen(*overlay.ads_test_banner), (Box{0, 0, 1920, 50}));
  overlay.setBannerIsFull(true);
  EXPECT_EQ(onScreen(*overlay.ads_test_banner), (Box{0, 0, 1920, 32}));
  // A value the host does not know leaves the banner where it was.
  overlay.setBannerAlignType(static_cast<Align>(9));
  // Clearing full would normally bring the height back to 50. The unknown alignment is still in
  // force, so the banner keeps its old height of 32 as well as its position.
  overlay.setBannerIsFull(false);
  EXPECT_EQ(onScreen(*overlay.ads_test_banner), (Box{0, 0, 1920, 32}));
}

TEST_F(SdkTestOverlay, OneBannerAtATimeAndANewOneAfterHiding) {
  GameSdkTestUI& overlay = overlayOn(1920, 1080);
  overlay.testShowBanner();
  SceneObject* first = overlay.ads_test_banner.get();
  overlay.testShowBanner();
  // A second show while one is up must keep the same object rather than replace it.
  EXPECT_EQ(overlay.ads_test_banner.get(), first);
  EXPECT_EQ(objectsNamed("bannerImg"), 1);
  overlay.testHideBanner();
  EXPECT_FALSE(overlay.ads_test_banner);
  frames(1);
  // Removal from the tree is checked a frame after hiding, while the handle above is already
  // empty.
  EXPECT_EQ(objectsNamed("bannerImg"), 0);
  overlay.testShowBanner();
  EXPECT_TRUE(overlay.ads_test_banner);
  EXPECT_EQ(objectsNamed("bannerImg"), 1);
  const UiImage* image = overlay.ads_test_banner->getComponent<UiImage>();
  EXPECT_EQ(image->color, Color(253 / 255.0f, 137 / 255.0f, 128 / 255.0f, 1));
}

TEST_F(SdkTestOverlay, EveryPlacementLogsTheScreenSize) {
  GameSdkTestUI& overlay = overlayOn(1920, 1080);
  // Called with no banner up, which must be harmless and still log; the three lines expected are
  // the total for this call and the show that follows.
  overlay.updateBannerPos();
  overlay.testShowBanner();
  EXPECT_EQ(countLog(LogLevel::Info, "宽:1920高：1080"), 3);
}

TEST_F(SdkTestOverlay, TheOverlayCanvasIsMadeOnceDrawsAboveAllAndOutlivesLoads) {
  Canvas& canvas = GameSdkTestUI::getCanvas(world);
  EXPECT_EQ(&GameSdkTestUI::getCanvas(world), &canvas);
  EXPECT_EQ(canvas.sortingOrder, 999);
  EXPECT_TRUE(canvas.receivesPointer);
  // No load is run here: belonging to the persistent scene is what stands for surviving one.
  EXPECT_EQ(&canvas.object().scene(), &world.persistentScene());
  EXPECT_EQ(objectsNamed("SdkTestCanvas"), 1);
  EXPECT_EQ(objectsNamed("SdkTestEventSystem"), 1);
}

// The close button starts 100 pixels from the right edge, so 1920 gives 1820. The 350 x 50 caption
// is centred: (1920 - 350) / 2 = 785 and (1080 - 50) / 2 = 515. The odd size 1023x767 pins the
// rounding: 336.5 becomes 336 across, while 358.5 becomes 359 down.
TEST_F(SdkTestOverlay, TheInterstitialFillsTheScreenWithItsCloseButtonAndCaption) {
  struct Case {
    int width, height;
    Box close, caption;
  };
  const std::vector<Case> cases = {
      {1920, 1080, {1820, 50, 50, 50}, {785, 515, 350, 50}},
      {1024, 768, {924, 50, 50, 50}, {337, 359, 350, 50}},
      {1080, 1920, {980, 50, 50, 50}, {365, 935, 350, 50}},
      {1023, 767, {923, 50, 50, 50}, {336, 359, 350, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    GameSdkTestUI& overlay = overlayOn(c.width, c.height);
    overlay.testShowAds();
    ASSERT_TRUE(overlay.ads_test_interstitial);
    SceneObject& ads = *overlay.ads_test_interstitial;
    EXPECT_EQ(ads.name(), "adsImg");
    // The casts are required, since brace initialisation rejects narrowing int to float.
    EXPECT_EQ(onScreen(ads), (Box{0, 0, float(c.width), float(c.height)}));
    EXPECT_EQ(onScreen(*ads.find("adsCloseBtn")), c.close);
    EXPECT_EQ(onScreen(*ads.find("adsText")), c.caption);
    EXPECT_EQ(ads.find("adsText")->getComponent<Text>()->text, "插页广告模拟测试");
    EXPECT_EQ(ads.find("adsCloseBtn/closeText")->getComponent<Text>()->text, "X");
    EXPECT_EQ(onScreen(*ads.find("adsCloseBtn/closeText")), c.close);
    ads.destroy();
    overlay.object().destroy();
    frames(1);
  }
}

TEST_F(SdkTestOverlay, TheCloseButtonRemovesTheInterstitial) {
  GameSdkTestUI& overlay = overlayOn(1280, 720);
  overlay.testShowAds();
  SceneObject* first = overlay.ads_test_interstitial.get();
  overlay.testShowAds();
  EXPECT_EQ(overlay.ads_test_interstitial.get(), first);
  frames(1);
  // Tapped where a player sees it: 50 pixels in from the top-right corner.
  EventSystem::of(world).pointerDown({1280 - 75, 75});
  // At 1280x720 the button covers x 1180 to 1230 and y 50 to 100, so the tap at (1205, 75) hits
  // its centre.
  EXPECT_TRUE(EventSystem::of(world).pointerUp({1280 - 75, 75}).done);
  EXPECT_FALSE(overlay.ads_test_interstitial);
  frames(1);
  EXPECT_EQ(objectsNamed("adsImg"), 0);
  overlay.testShowAds();
  EXPECT_TRUE(overlay.ads_test_interstitial);
}

TEST_F(SdkTestOverlay, ShowsWhatTheSimulatedHostIsAskedFor) {
  HostActivity::install(world, nullptr);
  SimulatedHostSystem::install(world);
  GameSdkTestUI& overlay = overlayOn(1920, 1080);
  overlay.followsSimulatedHost = true;
  // The flag is set only after addComponent has returned, so onWake is called by hand to run with
  // it on.
  overlay.onWake();
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  bridge.setBannerAlignType(Align::bannerAlignTopRight);
  bridge.showBanner();
  // Bridge requests are checked after a frame has run, unlike direct calls on the overlay, which
  // show their effect at once.
  frames(1);
  ASSERT_TRUE(overlay.ads_test_banner);
  EXPECT_EQ(onScreen(*overlay.ads_test_banner), (Box{0, 0, 1920, 50}));
  bridge.hideBanner();
  frames(1);
  EXPECT_FALSE(overlay.ads_test_banner);
  bridge.showInterstitial(0);
  frames(1);
  ASSERT_TRUE(overlay.ads_test_interstitial);
  // It stays with the player across scene loads.
  world.setSceneSource(std::make_shared<EmptyScenes>());
  world.loadSceneNow(0);
  frames(1);
  EXPECT_TRUE(overlay.ads_test_interstitial);
}

}  // namespace
}  // namespace outpost
