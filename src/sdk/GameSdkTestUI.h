// Stands in for the host's adverts on screen: a coloured banner and a full-screen interstitial
// with a close button, on an overlay canvas above everything, so their placement can be seen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "sdk/GameSdkBridge.h"

namespace outpost {

class SceneObject;
class Canvas;

class GameSdkTestUI : public Component {
 public:
  using BannerAlignType = GameSdkBridge::BannerAlignType;

  static constexpr int kBannerHeight = 50;      // pixels
  static constexpr int kFullBannerHeight = 32;  // landscape, full-width banner
  static constexpr int kTabletBannerHeight = 90;

  Ref<SceneObject> ads_test_interstitial;  // the simulated interstitial while it is shown
  Ref<SceneObject> ads_test_banner;        // the simulated banner while it is shown
  BannerAlignType ads_test_banner_alignType = BannerAlignType::bannerAlignBottomMiddle;
  bool banner_is_full = false;
  // On: shows the banner and interstitials the simulated host is asked for. Only the first
  // live overlay that follows does so, and it then outlives scene loads.
  bool followsSimulatedHost = false;

  void onWake() override;
  void onLateFrame() override;

  void testShowBanner();
  void testHideBanner();
  void testShowAds();
  void setBannerAlignType(BannerAlignType alignType);
  void setBannerIsFull(bool isFull);
  void updateBannerPos();

  static Canvas& getCanvas(World& world);
  static SceneObject& createBanner(World& world);
  static SceneObject& createInterAds(World& world);

  static void describe(TypeBuilder<GameSdkTestUI>& t);

 private:
  void setBannerAlignTypeValue(std::int32_t alignType);
  void followHost();

  static Ref<GameSdkTestUI> follower_;
  bool hostBannerShown_ = false;
  int hostAlignType_ = 0;
  std::size_t hostInterstitials_ = 0;  // showInterstitial requests already shown
};

}  // namespace outpost
