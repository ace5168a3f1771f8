// What the bot and its runner read off the play scene's mode manager, by registered field name,
// so the app needs no header of the game's managers.
#pragma once

#include "platform/engine/core/Ref.h"

namespace outpost {

class Component;
class World;

class ModeManagerView {
 public:
  // The mission or survival manager of the active scene, or null. With `remembered`, the search
  // runs only while it holds no live manager (it walks every component of the scene).
  static Component* find(World& world);
  static Component* find(World& world, Ref<Component>& remembered);
  // Whether entry `index` of its panel list is shown.
  static bool panelShown(Component& manager, int index);
  // Whether the object in the named object field (such as the revive panel) is shown.
  static bool objectShown(Component& manager, const char* field);
  static int intField(Component& manager, const char* field);
};

}  // namespace outpost
