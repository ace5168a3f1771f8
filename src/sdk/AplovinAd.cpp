#include "sdk/AplovinAd.h"

#include "modes/SurvivalModeManager.h"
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

namespace {

// The mission manager and the loadout are reached by their registered names, so this revive
// works with whichever of them the scene carries.
constexpr const char* kMissionManager = "LevelManager";
constexpr const char* kLoadout = "WeaponSystemControll";

// The live component a type's static registration field names, or null.
Component* registered(const char* typeName, const char* fieldName) {
  const TypeInfo* type = TypeRegistry::get().find(typeName);
  if (!type) return nullptr;
  const FieldInfo* field = type->field(fieldName);
  if (!field || !field->isStatic || !field->get) return nullptr;
  const Value v = field->get(nullptr);
  if (const auto* ref = std::get_if<Ref<Component>>(&v.v)) return ref->get();
  return nullptr;
}

void setField(Component& component, const char* name, const Value& value) {
  const FieldInfo* field = component.typeInfo().field(name);
  if (!field || !field->set)
    throw FieldError(component.typeName() + " has no settable field " + name);
  field->set(dynamic_cast<void*>(&component), value);
}

Value getField(Component& component, const char* name) {
  const FieldInfo* field = component.typeInfo().field(name);
  if (!field || !field->get) throw FieldError(component.typeName() + " has no field " + name);
  return field->get(dynamic_cast<void*>(&component));
}

template <class T>
T& deref(const Value& v, const char* what) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    if (const auto* ref = std::get_if<Ref<SceneObject>>(&v.v)) return **ref;
  } else {
    if (const auto* ref = std::get_if<Ref<Component>>(&v.v))
      if (auto* t = dynamic_cast<T*>(ref->get())) return *t;
  }
  throw MissingReference(std::string("empty reference to ") + what);
}

}  // namespace

void AplovinAd::onStart() {
  if (!instance) instance = this;
}

void AplovinAd::Adbutton() {
  Ref<AplovinAd> self(this);
  GameSdkBridge::Instance().showVideoAds("free", [self] {
    if (AplovinAd* ad = self.get()) ad->watchVideotoRevive();
  });
}

void AplovinAd::watchVideotoRevive() {
  if (Component* missions = registered(kMissionManager, "m_instance"))
    setField(*missions, "isRevive", false);
  IsPreloadingRewardedVideo = false;
  world().setTimeScale(1);
  if (Component* levelManager = object().getComponent(kMissionManager))
    reviveInMission(*levelManager);
  if (auto* survival = object().getComponent<SurvivalModeManager>()) {
    survival->play->setHitPoints(100);
    survival->RevivePanel->setActive(false);
    fpsMainPlayer->setActive(true);
    allGunsOn();
  }
}

void AplovinAd::reviveInMission(Component& levelManager) {
  deref<PlayerVitals>(getField(levelManager, "play"), "LevelManager.play").setHitPoints(100);
  deref<SceneObject>(getField(levelManager, "RevivePanel"), "LevelManager.RevivePanel")
      .setActive(false);
  const Value panels = getField(levelManager, "LevelPanels");
  deref<SceneObject>(panels.asArray().at(6), "LevelManager.LevelPanels[6]").setActive(true);
  fpsMainPlayer->setActive(true);
  allGunsOn();
}

void AplovinAd::allGunsOn() {
  if (Component* loadout = registered(kLoadout, "instance")) loadout->call("AllGunsOn");
}

bool AplovinAd::onAndroid() const {
  return HostActivity::current(world()) != nullptr;
}

void AplovinAd::onAppLovinEventReceived(std::string ev) {
  showToastOnUiThread("onAppLovinEventReceived fun");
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
    IsPreloadingRewardedVideo = false;
  }
}

void AplovinAd::showToastOnUiThread(const std::string& toastString) {
  std::shared_ptr<HostActivity> activity = HostActivity::current(world());
  if (!activity) return;  // no activity, nowhere to show it
  activity->runOnUiThread([activity, text = toastString] { showToast(activity, text); });
}

void AplovinAd::showToast(const std::shared_ptr<HostActivity>& activity, const std::string& text) {
  log::info("Running on UI thread");
  activity->showToast(text);
}

}  // namespace outpost
