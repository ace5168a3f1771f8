#include "frontend/GameReturn.h"

#include <memory>

#include "localization/Localization.h"
#include "modes/LevelManager.h"
#include "modes/SurvivalModeManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/host/HostActivity.h"
#include "sdk/GameSdkBridge.h"

namespace outpost {

Ref<GameReturn> GameReturn::_ins;

OUTPOST_COMPONENT(GameReturn);

void GameReturn::describe(TypeBuilder<GameReturn>& t) {
  t.staticField("_ins", &GameReturn::_ins, true)
      .field("isColos", &GameReturn::isColos)
      .method("SetColos", &GameReturn::SetColos)
      .method("ShowAndroidToastMessage", &GameReturn::ShowAndroidToastMessage);
}

void GameReturn::onWake() {
  if (_ins && _ins.get() != this) {
    world().destroy(object());
    return;
  }
  _ins = Ref<GameReturn>(this);
  GameSdkBridge::Instance().initGameSdk();
  world().keepAcrossLoads(object());
}

void GameReturn::onFrame() {
  if (!inputOf(world()).keyDown(Key::Escape)) return;
  // In a mission or a survival run the key pauses and resumes; quitting from there would end a
  // game the player only meant to resume.
  if (LevelManager::m_instance || SurvivalModeManager::m_instance) return;
  if (isColos) {
    world().services().quit();
    return;
  }
  isColos = true;
  ShowAndroidToastMessage(Localization::Get(&object(), "再次点击返回退出游戏"));
  schedule("SetColos", kSecondPressWindow);
}

void GameReturn::SetColos() {
  isColos = false;
}

void GameReturn::ShowAndroidToastMessage(const std::string& message) {
  std::shared_ptr<HostActivity> activity = HostActivity::current(world());
  if (!activity) return;
  // The UI thread gets its own copies: it must not reach back into the game.
  activity->runOnUiThread([activity, message] { activity->showToast(message); });
}

}  // namespace outpost
