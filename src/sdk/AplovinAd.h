// The rewarded revive: the revive button asks for a video, a watched video or an ad network
// reward brings the player back with full hit points, and the ad network's events show toasts.
// Sits on the object of the scene's mode manager.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class HostActivity;
class SceneObject;

class AplovinAd : public Component {
 public:
  Ref<SceneObject> fpsMainPlayer;          ///< The player's object, re-activated on revive.
  static Ref<AplovinAd> instance;          ///< The first one that started.
  bool IsPreloadingRewardedVideo = false;  ///< A rewarded video is being preloaded.

  void onStart() override;

  void Adbutton();
  // Revives only while the revive panel of the manager beside it is shown; a reward that comes
  // at any other time is logged and ignored.
  void watchVideotoRevive();
  void onAppLovinEventReceived(std::string ev);
  void showToastOnUiThread(const std::string& toastString);
  // The half of a toast that runs on the activity's UI thread; it reads no game state.
  static void showToast(const std::shared_ptr<HostActivity>& activity, const std::string& text);

  static void describe(TypeBuilder<AplovinAd>& t);

 private:
  // The revive panel of the mode manager on this object is shown.
  bool reviveOnOffer() const;
  // The loadout hands the guns out again, when one is registered.
  void allGunsOn();
  // Steps marked for Android run only where there is a host activity.
  bool onAndroid() const;
};

}  // namespace outpost
