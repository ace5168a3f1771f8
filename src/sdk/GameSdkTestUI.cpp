#include "sdk/GameSdkTestUI.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/PointerPanel.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/host/HostActivity.h"
#include "platform/host/SimulatedHost.h"

namespace outpost {

// The one overlay that follows the simulated host; while it is set, others that wake with
// following switched on stay idle.
Ref<GameSdkTestUI> GameSdkTestUI::follower_;

OUTPOST_COMPONENT(GameSdkTestUI);

void GameSdkTestUI::describe(TypeBuilder<GameSdkTestUI>& t) {
  t.field("ads_test_interstitial", &GameSdkTestUI::ads_test_interstitial)
      .field("ads_test_banner", &GameSdkTestUI::ads_test_banner)
      .field("ads_test_banner_alignType", &GameSdkTestUI::ads_test_banner_alignType)
      .field("banner_is_full", &GameSdkTestUI::banner_is_full)
      .field("followsSimulatedHost", &GameSdkTestUI::followsSimulatedHost)
      .method("testShowBanner", &GameSdkTestUI::testShowBanner)
      .method("testHideBanner", &GameSdkTestUI::testHideBanner)
      .method("testShowAds", &GameSdkTestUI::testShowAds)
      .method("setBannerAlignType", &GameSdkTestUI::setBannerAlignTypeValue)
      .method("setBannerIsFull", &GameSdkTestUI::setBannerIsFull)
      .method("updateBannerPos", &GameSdkTestUI::updateBannerPos);
}

namespace {

constexpr Color rgb255(int r, int g, int b) {
  // The float divisor keeps the division from truncating to 0 or 1; 128 becomes about 0.502.
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Reuses a layout the object already has, so it can be called repeatedly on one object without
// adding a second.
RectLayout& layoutOf(SceneObject& o) {
  RectLayout* layout = o.getComponent<RectLayout>();
  return layout ? *layout : *o.addComponent<RectLayout>();
}

// Places a rectangle by its left and bottom insets, in pixels of the overlay canvas.
void place(SceneObject& o, int left, int bottom, int width, int height) {
  RectLayout& layout = layoutOf(o);
  layout.pinToEdge(RectLayout::Edge::Left, float(left), float(width));
  layout.pinToEdge(RectLayout::Edge::Bottom, float(bottom), float(height));
}

SceneObject& textObject(World& world, const char* name, SceneObject& parent, const char* text,
                        int fontSize, Color color) {
  SceneObject& o = world.createObject(name, &parent);
  layoutOf(o);
  Text* label = o.addComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = Text::Alignment::Center;
  label->color = color;
  // Lets a click on the "X" pass through the label to the button underneath.
  label->catchesPointer = false;
  return o;
}

}  // namespace

// ---------------------------------------------------------------- canvas and parts

Canvas& GameSdkTestUI::getCanvas(World& world) {
  // Looked up by name, so every overlay shares one canvas and finds it again after a scene load.
  SceneObject* canvasObject = world.findByName("SdkTestCanvas");
  if (!canvasObject) {
    canvasObject = &world.createObject("SdkTestCanvas");
    Canvas* created = canvasObject->addComponent<Canvas>();
    // One canvas pixel is one screen pixel: the host places its adverts in screen pixels.
    created->scaleMode = Canvas::ScaleMode::ScreenPixels;
    created->sortingOrder = 999;
    created->receivesPointer = true;
    world.keepAcrossLoads(*canvasObject);
  }
  // Checked apart from the canvas: this marker is not kept across loads, so after a load it can be
  // missing while the canvas is still there.
  if (!world.findByName("SdkTestEventSystem")) {
    // Pointer input reaches every canvas through the world's one event system; the object
    // marks that the overlay made sure it exists.
    world.createObject("SdkTestEventSystem");
    EventSystem::of(world);
  }
  Canvas* canvas = canvasObject->getComponent<Canvas>();
  // Covers an object of this name that has no canvas component; it then gets one with default
  // settings.
  if (!canvas) canvas = canvasObject->addComponent<Canvas>();
  return *canvas;
}

// Leaves the banner without a size or place; testShowBanner() puts it under the canvas and
// updateBannerPos() lays it out.
SceneObject& GameSdkTestUI::createBanner(World& world) {
  SceneObject& banner = world.createObject("bannerImg");
  layoutOf(banner);
  banner.addComponent<UiImage>()->color = rgb255(253, 137, 128);
  return banner;
}

SceneObject& GameSdkTestUI::createInterAds(World& world) {
  // Read once, so the interstitial keeps the screen size it was opened with.
  const int W = world.services().screenWidth;
  const int H = world.services().screenHeight;

  SceneObject& ads = world.createObject("adsImg");
  place(ads, 0, 0, W, H);
  ads.addComponent<UiImage>()->color = rgb255(97, 215, 255);
  // Closed with the pointer, also in the middle of play.
  ads.addComponent<PointerPanel>();

  SceneObject& close = world.createObject("adsCloseBtn", &ads);
  // A 50-pixel square with 50 pixels free above it and to its right: on 1920 by 1080 its lower
  // left corner is at (1820, 980).
  place(close, W - 100, H - 100, 50, 50);
  UiImage* closeImage = close.addComponent<UiImage>();
  Button* closeButton = close.addComponent<Button>();
  closeButton->tintTarget = Ref<UiGraphic>(closeImage);
  SceneObject& closeText = textObject(world, "closeText", close, "X", 25, Color(0, 0, 0, 1));
  layoutOf(closeText).stretchToParent();

  SceneObject& caption =
      textObject(world, "adsText", ads, "插页广告模拟测试", 40, Color(1, 1, 1, 1));
  // Centres the 350 by 50 caption; on 1920 by 1080 its lower left corner is at (785, 515).
  place(caption, (W - 350) / 2, (H - 50) / 2, 350, 50);
  return ads;
}

// ---------------------------------------------------------------- banner

void GameSdkTestUI::testShowBanner() {
  // A repeated call keeps the banner already shown instead of stacking a second one.
  if (ads_test_banner) return;
  Canvas& canvas = getCanvas(world());
  SceneObject& banner = createBanner(world());
  banner.setParent(&canvas.object(), false);
  // Must be set before the placement, which returns early while the reference is empty.
  ads_test_banner = Ref<SceneObject>(&banner);
  // The newest child of the canvas draws in front of the others.
  updateBannerPos();
  updateBannerPos();
}

void GameSdkTestUI::testHideBanner() {
  if (!ads_test_banner) return;
  ads_test_banner->destroy();
  // Emptied at once rather than when the object is really gone, so a new banner can be shown in
  // the same frame.
  ads_test_banner.reset();
}

// The value is stored even while no banner is shown and applies to the next one.
void GameSdkTestUI::setBannerAlignType(BannerAlignType alignType) {
  ads_test_banner_alignType = alignType;
  updateBannerPos();
}

void GameSdkTestUI::setBannerAlignTypeValue(std::int32_t alignType) {
  setBannerAlignType(static_cast<BannerAlignType>(alignType));
}

void GameSdkTestUI::setBannerIsFull(bool isFull) {
  banner_is_full = isFull;
  updateBannerPos();
}

void GameSdkTestUI::updateBannerPos() {
  const int W = world().services().screenWidth;
  const int H = world().services().screenHeight;
  log::info("宽:" + std::to_string(W) + "高：" + std::to_string(H));
  if (!ads_test_banner) return;

  const int width = W;
  // Later rules override earlier ones. A 1920 by 1080 screen gets 50, or 32 with the full setting;
  // a 1080 by 1920 screen gets 50 either way; a 1024 by 768 screen gets 90 whatever the setting.
  int height = kBannerHeight;
  if (W > H && banner_is_full) height = kFullBannerHeight;
  // Asking the bridge creates it when there is none yet, so placing a banner can bring the "Sdk"
  // object into being.
  if (GameSdkBridge::Instance().deviceIsIpad()) height = kTabletBannerHeight;

  RectLayout& layout = layoutOf(*ads_test_banner);
  auto pin = [&](int left, RectLayout::Edge vertical) {
    layout.pinToEdge(RectLayout::Edge::Left, float(left), float(width));
    layout.pinToEdge(vertical, 0, float(height));
  };
  // The banner is as wide as the screen, so both values come to 0 and the alignment shows only as
  // top or bottom. They start to matter once the width is smaller.
  const int middle = (W - width) / 2, right = W - width;
  using A = BannerAlignType;
  switch (ads_test_banner_alignType) {
    case A::bannerAlignBottomMiddle:
      pin(middle, RectLayout::Edge::Bottom);
      break;
    case A::bannerAlignBottomLeft:
      pin(0, RectLayout::Edge::Bottom);
      break;
    case A::bannerAlignBottomRight:
      pin(right, RectLayout::Edge::Bottom);
      break;
    case A::bannerAlignTopMiddle:
      pin(middle, RectLayout::Edge::Top);
      break;
    case A::bannerAlignTopLeft:
      pin(0, RectLayout::Edge::Top);
      break;
    case A::bannerAlignTopRight:
      pin(right, RectLayout::Edge::Top);
      break;
  }
}

// ---------------------------------------------------------------- interstitial

void GameSdkTestUI::testShowAds() {
  if (ads_test_interstitial) return;
  Canvas& canvas = getCanvas(world());
  SceneObject& ads = createInterAds(world());
  ads.setParent(&canvas.object(), false);
  ads_test_interstitial = Ref<SceneObject>(&ads);

  SceneObject* close = ads.find("adsCloseBtn");
  Button* button = close ? close->getComponent<Button>() : nullptr;
  if (!button) {
    log::error("GameSdkTestUI: the interstitial has no close button");
    return;
  }
  // The listener holds a reference instead of a bare pointer, because the interstitial sits on a
  // canvas kept across loads and can outlive the overlay that opened it.
  Ref<GameSdkTestUI> self(this);
  button->onClick.add([self] {
    // The second test also absorbs another click after the first has already closed the
    // interstitial.
    if (!self || !self->ads_test_interstitial) return;
    self->ads_test_interstitial->destroy();
    self->ads_test_interstitial.reset();
  });
}

// ---------------------------------------------------------------- the simulated host's adverts

void GameSdkTestUI::onWake() {
  // The first overlay to arrive claims the role. Its object is then kept across loads, and with it
  // the last seen host state, so a load does not replay old requests.
  if (!followsSimulatedHost || follower_) return;
  follower_ = Ref<GameSdkTestUI>(this);
  world().keepAcrossLoads(object());
}

void GameSdkTestUI::onLateFrame() {
  if (follower_.get() == this) followHost();
}

void GameSdkTestUI::followHost() {
  auto host = std::dynamic_pointer_cast<SimulatedHost>(HostActivity::current(world()));
  if (!host) return;
  // Taken before the banner state, so a banner that appears in the same frame is already placed by
  // the new alignment. Only changes are acted on, so a banner shown by hand is not hidden again on
  // the next frame.
  if (host->bannerAlignType() != hostAlignType_) {
    hostAlignType_ = host->bannerAlignType();
    setBannerAlignTypeValue(hostAlignType_);
  }
  if (host->bannerShown() != hostBannerShown_) {
    hostBannerShown_ = host->bannerShown();
    if (hostBannerShown_)
      testShowBanner();
    else
      testHideBanner();
  }
  std::vector<HostRequest> requests = host->requests();
  // Counts the requests in the host's whole list and compares that with the number already
  // handled. Going from 2 to 4 in one frame opens a single interstitial and records 4. If the list
  // is cleared, the count drops to 0 and the next request shows again.
  const auto asked = std::size_t(std::count_if(
      requests.begin(), requests.end(), [](auto& r) { return r.method == "showInterstitial"; }));
  // The console may clear the host's list; count again from there.
  if (asked < hostInterstitials_) hostInterstitials_ = asked;
  if (asked > hostInterstitials_) {
    hostInterstitials_ = asked;
    testShowAds();
  }
}

}  // namespace outpost
