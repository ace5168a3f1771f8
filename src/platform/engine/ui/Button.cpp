/*
 * Exposes a button's fields to the type system and carries out a press: a usable button plays its
 * sound, then runs scene listeners and code callbacks.
 */
#include "platform/engine/ui/Button.h"

#include "platform/engine/audio/AudioWorld.h"
#include "platform/engine/core/SceneObject.h"

namespace outpost {

namespace {
constexpr float kClickVolume = 0.6f;
}  // namespace

OUTPOST_COMPONENT(Button);

void Button::describe(TypeBuilder<Button>& type) {
  type.inherit<Control>()
      .field("onClick", &Button::onClickListeners)
      .field("backAction", &Button::backAction)
      .field("clickSound", &Button::clickSound)
      .method("press", &Button::press);
}

bool Button::press() {
  // An unusable button stays silent; the false result lets EventSystem::clickTarget ask
  // whyUnusable for the reason.
  if (!isUsable()) return false;
  if (AudioWorld* audio = AudioWorld::of(world()); audio && !clickSound.empty())
    audio->playFlat(clickSound, kClickVolume, object().path() + " (Button.clickSound)");
  onClickListeners.fire();
  onClick.invoke(*this, "onClick");
  return true;
}

}  // namespace outpost
