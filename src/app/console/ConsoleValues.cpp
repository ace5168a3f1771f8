/*
 * Gathers engine state into JSON objects for the console. Both functions write each key on every
 * call and put null where a component or the audio world is absent, so a reader can tell "no such
 * element" from an empty text or a zero value.
 */
#include "app/console/ConsoleValues.h"

#include "platform/engine/audio/AudioWorld.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Control.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiImage.h"

namespace outpost {

nlohmann::json ConsoleValues::ui(const SceneObject& object) {
  bool active = object.activeInHierarchy();
  float alpha = CanvasGroup::effectOn(object).alpha;
  nlohmann::json out;
  out["active"] = active;
  // An active object still counts as invisible when its canvas group effect has faded it to alpha
  // 0; at alpha 0.01 it is visible.
  out["visible"] = active && alpha > 0;
  out["alpha"] = alpha;
  const Text* text = object.getComponent<Text>();
  out["text"] = text ? nlohmann::json(text->text) : nlohmann::json();
  const Control* control = object.getComponent<Control>();
  out["interactable"] = control ? nlohmann::json(control->isUsable()) : nlohmann::json();
  const Slider* slider = object.getComponent<Slider>();
  out["value"] = slider ? nlohmann::json(slider->value()) : nlohmann::json();
  const UiImage* image = object.getComponent<UiImage>();
  // One UiImage supplies both fill and sprite, so the two are null together.
  out["fill"] = image ? nlohmann::json(image->fillAmount()) : nlohmann::json();
  out["sprite"] = image ? nlohmann::json(image->sprite) : nlohmann::json();
  return out;
}

nlohmann::json ConsoleValues::state(World& world) {
  nlohmann::json out;
  out["scene"] = world.activeSceneIndex();
  out["timeScale"] = world.timeScale();
  out["now"] = world.time().now;
  out["frame"] = world.time().frame;
  out["quitRequested"] = world.services().quitRequested;
  // The audio world is optional: without one the volume is null, not 0, which would read as muted.
  const AudioWorld* audio = AudioWorld::of(world);
  out["masterVolume"] = audio ? nlohmann::json(audio->masterVolume()) : nlohmann::json();
  out["openedUrls"] = world.services().openedUrls;
  return out;
}

}  // namespace outpost
