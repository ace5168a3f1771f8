// A camera placed in a scene: the lens and background the world is drawn with, seen from the
// object's node (looking down its +z, y up).
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class World;

class SceneCamera : public Component {
 public:
  static constexpr const char* kMainTag = "MainCamera";

  float fieldOfView = 60;  ///< Vertical, degrees, before any zoom. [Limit: 1..179]
  // Multiplies fieldOfView: below 1 narrows the view, as a scope does. [Limit: 0.05..1]
  float zoomScale = 1;
  float nearClip = 0.1f;  ///< Metres. [Limit: > 0]
  float farClip = 500;    ///< Metres. [Limit: > nearClip]
  // Background: a sky gradient by view elevation, or the flat clear colour.
  bool skyGradient = true;
  Color skyTopColour{0.36f, 0.60f, 0.90f};
  Color skyBottomColour{0.80f, 0.88f, 0.95f};
  Color clearColour{0.2f, 0.2f, 0.2f};
  // The held weapon gets its own narrower lens so it neither stretches nor pokes into walls.
  float viewModelFieldOfView = 50;  ///< Vertical, degrees. [Limit: 1..179]
  bool isMain = false;  ///< Counts as the main camera even without the "MainCamera" tag.

  // The camera the game is seen through: the first enabled camera on an active object that is
  // tagged "MainCamera" or marked isMain, in scene order (the persistent scene first). Null when
  // there is none.
  static SceneCamera* main(const World& world);
  // The vertical field of view the world is seen with now, degrees: the base times the zoom.
  float viewFieldOfView() const;
  // Enabled, and tagged or marked main; whether its object is active is the caller's question.
  bool countsAsMain() const;

  static void describe(TypeBuilder<SceneCamera>& t);
};

}  // namespace outpost
