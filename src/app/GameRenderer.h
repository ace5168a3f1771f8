// The renderer the game draws with, in a window or offscreen: the world's scene, the debug
// overlay and, when asked for, the on-screen touch controls. One place, so a window and a
// screenshot show the same picture.
#pragma once

namespace outpost {

class World;
class SceneRenderer;

class GameRenderer {
 public:
  // The world's renderer, made with its sources the first time; adds the touch controls (and
  // their drawing) once when `touchControls` is set.
  static SceneRenderer& install(World& world, bool touchControls);
};

}  // namespace outpost
