// The JSON the console reports for what a player sees on a UI object and for the game's state.
#pragma once

#include <nlohmann/json.hpp>

namespace outpost {

class SceneObject;
class World;

class ConsoleValues {
 public:
  // {"active", "visible", "alpha", "text", "interactable", "value", "fill", "sprite"}; null where
  // the object has no such element.
  static nlohmann::json ui(const SceneObject& object);
  // {"scene", "timeScale", "now", "frame", "quitRequested", "masterVolume", "openedUrls"}
  static nlohmann::json state(World& world);
};

}  // namespace outpost
