/*
 * Gives the player a revive in return for a rewarded advert. The reward arrives either through the
 * callback Adbutton() hands to GameSdkBridge or as an event string in onAppLovinEventReceived(),
 * and both end in watchVideotoRevive(). That grants it only while a revive panel is open and
 * closes the panel, so a repeated answer finds no offer. Toasts go through the host activity's UI
 * thread.
 */
#include "sdk/AplovinAd.h"

#include "modes/LevelManager.h"
#include "modes/SurvivalModeManager.h"
#include "modes/WeaponSystemControll.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/host/HostActivity.h"
#include "platform/kit/PlayerVitals.h"
#include "sdk/GameSdkBridge.h"

namespace outpost {

Ref<AplovinAd> AplovinAd::instance;

OUTPOST_COMPONENT(AplovinAd);

void AplovinAd::describe(TypeBuilder<AplovinAd>& t) {
  t.field("fpsMainPlayer", &AplovinAd::fpsMainPlayer)
      .staticField("instance", &AplovinAd::instance, true)
      .field("IsPreloadingRewardedVideo", &AplovinAd::IsPreloadingRewardedVideo)
      .method("Adbutton", &AplovinAd::Adbutton)
      .method("watchVideotoRevive", &AplovinAd::watchVideotoRevive)
      .method("onAppLovinEventReceived", &AplovinAd::onAppLovinEventReceived)
      .method("showToastOnUiThread", &AplovinAd::showToastOnUiThread);
}

void AplovinAd::onStart() {
  // The first component to start keeps the static; a later one takes it only if the reference is
  // empty.
  if (!instance) instance = this;
}

void AplovinAd::Adbutton() {
  // The callback can run after this component is gone, so it holds a Ref and checks it instead of
  // capturing `this`.
  Ref<AplovinAd> self(this);
  GameSdkBridge::Instance().showVideoAds("free", [self] {
    if (AplovinAd* ad = self.get()) ad->watchVideotoRevive();
  });
}

// Checks the managers on this same object; a missing manager or panel counts as no offer.
bool AplovinAd::reviveOnOffer() const {
  auto shown = [](const Ref<SceneObject>& panel) { return panel && panel->activeSelf(); };
  const auto* levelManager = object().getComponent<LevelManager>();
  const auto* survival = object().getComponent<SurvivalModeManager>();
  return (levelManager && shown(levelManager->RevivePanel)) ||
         (survival && shown(survival->RevivePanel));
}

void AplovinAd::watchVideotoRevive() {
  // An advert network answers when it likes: after the player gave up, after the revive was
  // granted, or twice. Only the open offer is the player's to take.
  if (!reviveOnOffer()) {
    log::warning("AplovinAd: a reward came with no revive on offer; ignored");
    return;
  }
  // This goes through the static instance, whereas the steps below use the manager on this object;
  // either may be absent.
  if (LevelManager* missions = LevelManager::m_instance.get()) missions->isRevive = false;
  IsPreloadingRewardedVideo = false;
  world().setTimeScale(1);
  if (auto* levelManager = object().getComponent<LevelManager>()) {
    levelManager->play->setHitPoints(100);
    // Hiding the panel is what ends the offer for reviveOnOffer().
    levelManager->RevivePanel->setActive(false);
    levelManager->LevelPanels.at(6)->setActive(true);
    fpsMainPlayer->setActive(true);
    allGunsOn();
  }
  if (auto* survival = object().getComponent<SurvivalModeManager>()) {
    survival->play->setHitPoints(100);
    survival->RevivePanel->setActive(false);
    fpsMainPlayer->setActive(true);
    allGunsOn();
  }
}

void AplovinAd::allGunsOn() {
  if (WeaponSystemControll* loadout = WeaponSystemControll::instance.get()) loadout->AllGunsOn();
}

// The presence of a host activity is the whole test.
bool AplovinAd::onAndroid() const {
  return HostActivity::current(world()) != nullptr;
}

void AplovinAd::onAppLovinEventReceived(std::string ev) {
  showToastOnUiThread("onAppLovinEventReceived fun");
  // Only the two exact names below grant a revive; other events containing REWARD get just the
  // first toast. If both names arrive for one offer, the second is turned away by
  // watchVideotoRevive().
  if (ev.find("REWARD") != std::string::npos) {
    if (ev == "REWARDAPPROVED") {
      watchVideotoRevive();
      if (onAndroid()) showToastOnUiThread("RewardAproved");
    }
    if (ev == "REWARDAPPROVEDINFO") {
      watchVideotoRevive();
      if (onAndroid()) showToastOnUiThread("REWARDAPPROVEDINFO");
    }
  } else if (IsPreloadingRewardedVideo && (ev == "LOADED" || ev == "LOADFAILED")) {
    if (onAndroid()) showToastOnUiThread("LOADFAILED + LOADED");
    // Loaded or failed, the preload is over, and later load events are ignored while the flag is
    // off.
    IsPreloadingRewardedVideo = false;
  }
}

void AplovinAd::showToastOnUiThread(const std::string& toastString) {
  std::shared_ptr<HostActivity> activity = HostActivity::current(world());
  if (!activity) return;  // no activity, nowhere to show it
  // The text is copied and the activity shared, so both still exist if the task runs after this
  // call returns.
  activity->runOnUiThread([activity, text = toastString] { showToast(activity, text); });
}

void AplovinAd::showToast(const std::shared_ptr<HostActivity>& activity, const std::string& text) {
  log::info("Running on UI thread");
  activity->showToast(text);
}

}  // namespace outpost
