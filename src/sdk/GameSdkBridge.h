// The one component through which the game asks the host for adverts, payments, rankings and
// toasts, and receives its answers as messages to "Sdk"; it lives for the whole process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/host/HostActivity.h"

namespace outpost {

class GameSdkBridge : public Component {
 public:
  // Where the host places the banner; the host receives these values, so they are fixed.
  enum class BannerAlignType : std::int32_t {
    bannerAlignBottomMiddle = 0,
    bannerAlignBottomLeft = 1,
    bannerAlignBottomRight = 2,
    bannerAlignTopMiddle = 3,
    bannerAlignTopLeft = 4,
    bannerAlignTopRight = 5,
  };

  using VideoCallback = std::function<void()>;
  using GoodsCallback = std::function<void(std::int32_t goodsId)>;

  // The live bridge, created on first use on its own object "Sdk" that survives scene loads.
  static GameSdkBridge& Instance();

  void onWake() override;

  // --- requests to the host
  void initGameSdk();
  void payGoods(std::int32_t goodsId, GoodsCallback payCallback);
  void restoreGoods(GoodsCallback restoreCallback, const std::vector<std::int32_t>& restoreIdList);
  void showVideoAds(const std::string& key, VideoCallback videoCallback);
  void showInterstitial(std::int32_t randomNum);
  void showBanner();
  void hideBanner();
  void setBannerAlignType(BannerAlignType alignType);
  void setBannerFull(bool isFull);
  void openRank();
  void submitScoreToRank(std::int32_t rankId, std::int32_t score);
  void openMoreGames();
  void openReteGame();
  void openPrivacyUrl();
  void openShareGame();
  void openGameMenu();
  void showGameMessage(const std::string& msg);
  void showGameAlert(const std::string& msg);

  // --- device queries
  // True on a 4:3 screen, in either orientation.
  bool deviceIsIpad() const;
  bool deviceIsIphoneX() const;

  // --- answers from the host, as messages to "Sdk"; each forwards to its handler below.
  void SdkCallPauseGame(std::string);
  void SdkCallResumeGame(std::string);
  void SdkCallVideoSuccess(std::string);
  void SdkCallPaySuccess(std::string goodsId);
  void SdkCallRestoreSuccess(std::string goodsId);
  void SdkCallShareSuccess(std::string);
  void SdkCallShareFail(std::string);

  void PauseGame();
  void ResumeGame();
  void VideoSuccess();
  void PaySuccess(const std::string& goodsId);
  void RestoreSuccess(const std::string& goodsId);
  void ShareSuccess();
  void ShareFail();

  static void describe(TypeBuilder<GameSdkBridge>& t);

 private:
  Routine WaitInitSdk(float seconds);
  // Scene buttons and the console pass the alignment as a plain number.
  void setBannerAlignTypeValue(std::int32_t alignType);
  void callHost(const char* method, std::vector<HostArg> args = {});

  VideoCallback _videoCallback;
  GoodsCallback _payCallback;
  GoodsCallback _restoreCallback;
  float _pTimeScale = 1;  // kept for the host's pause; nothing reads it yet
  bool _isInitSdk = false;
  std::shared_ptr<HostActivity> m_androidObj;  // empty when there is no host
  static Ref<GameSdkBridge> _instance;
};

}  // namespace outpost
