// Puts the systems in place that bring a player's input to the UI. Install after the input
// service, so that they see each frame's input once it is opened.
#pragma once

namespace outpost {

class World;

class UiInput {
 public:
  static void install(World& world);
};

}  // namespace outpost
